// The overlay of a real application object: F6 shows the "Debug" and "GTE"
// windows side by side, the main one with the frame times; hidden, both are
// still built every step and nothing of them is drawn. Runs headless on the
// offscreen video driver and the null audio device.
#include <pc/app/PCApplication.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

class OverlayApp : public PCApplication {
public:
    void prepare() override {}
    void update() override {
        SDL_Delay(kUpdateMs);
        ++updates;
    }
    static constexpr int kUpdateMs = 3;
    int updates = 0;
};

// Ticks until one fixed step (one ImGui frame) has run.
void stepOverlayApp(OverlayApp& app) {
    const int before = app.updates;
    for (int i = 0; i < 100 && app.updates == before; ++i) app.tick();
    ASSERT_GT(app.updates, before) << "no step ran";
}

// One step in the next tick, without waiting for the clock or sleeping.
void stepAtOnce(OverlayApp& app) {
    app.sleepEnabled = false;
    app.clock.accumulator = app.clock.frameTime;
    stepOverlayApp(app);
}

// ImGui's SDL backend takes only the events of its own window; the pad takes
// every key event.
void pressKey(SDL_Scancode key, bool down, SDL_WindowID window = 0) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    event.key.scancode = key;
    event.key.key = SDL_GetKeyFromScancode(key, SDL_KMOD_NONE, false);
    event.key.down = down;
    event.key.windowID = window;
    ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
}

// The windows whose draw lists the last rendered frame holds.
std::set<std::string> drawnWindows() {
    std::set<std::string> names;
    const ImDrawData* data = ImGui::GetDrawData();
    if (!data || !data->Valid) return names;
    for (const ImDrawList* list : data->CmdLists)
        if (list->_OwnerName && list->CmdBuffer.Size > 0) names.insert(list->_OwnerName);
    return names;
}

bool builtThisFrame(const char* name) {
    const ImGuiWindow* window = ImGui::FindWindowByName(name);
    return window && window->Active;
}

// Whether the presented window shows the "Debug" window's title bar: the
// picture under it is black, the bar never is.
bool debugWindowOnScreen(const PCApplication& app) {
    const ImGuiWindow* window = ImGui::FindWindowByName("Debug");
    if (!window) return false;
    const int x = int(window->Pos.x + window->Size.x * 0.75f);
    const int y = app.windowHeight - 1 - int(window->Pos.y + 2);
    uint8_t rgba[4] = {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return rgba[0] || rgba[1] || rgba[2];
}

}  // namespace

TEST(DebugOverlay, F6ShowsTheDebugAndGteWindows) {
    OverlayApp app;
    app.clock.start();

    stepOverlayApp(app);
    EXPECT_FALSE(app.overlayVisible);
    // Hidden, both windows are built but not drawn.
    stepOverlayApp(app);
    EXPECT_TRUE(builtThisFrame("Debug"));
    EXPECT_TRUE(builtThisFrame("GTE"));
    EXPECT_FALSE(debugWindowOnScreen(app)) << "the hidden overlay was drawn";

    pressKey(SDL_SCANCODE_F6, true);
    stepOverlayApp(app);
    EXPECT_TRUE(app.overlayVisible);
    // ImGui sizes a window in the first frame that builds it and draws it
    // from the next.
    stepOverlayApp(app);
    const std::set<std::string> shown = drawnWindows();
    EXPECT_TRUE(shown.count("Debug")) << "Debug window not drawn";
    EXPECT_TRUE(shown.count("GTE")) << "GTE window not drawn";
    EXPECT_TRUE(debugWindowOnScreen(app));

    const ImGuiWindow* gteWindow = ImGui::FindWindowByName("GTE");
    ASSERT_NE(gteWindow, nullptr);
    EXPECT_GT(gteWindow->DrawList->VtxBuffer.Size, 0);

    // Side by side, both starting on the screen: the GTE window does not
    // hide the frame rate.
    const ImGuiWindow* debugWindow = ImGui::FindWindowByName("Debug");
    ASSERT_NE(debugWindow, nullptr);
    EXPECT_GE(gteWindow->Pos.x, debugWindow->Pos.x + debugWindow->Size.x) << "the GTE window overlaps the main one";
    EXPECT_LT(gteWindow->Pos.x, ImGui::GetIO().DisplaySize.x) << "the GTE window opens off the screen";
    EXPECT_LE(debugWindow->Pos.x + debugWindow->Size.x, ImGui::GetIO().DisplaySize.x);

    // The main window's frame times: the step's update is timed.
    EXPECT_GE(app.frameTimes.updateMs, OverlayApp::kUpdateMs * 0.9f);
    EXPECT_GT(app.frameTimes.renderMs, 0.0f);
    EXPECT_GT(app.frameTimes.presentMs, 0.0f);

    // A second press hides it again.
    pressKey(SDL_SCANCODE_F6, false);
    stepOverlayApp(app);
    pressKey(SDL_SCANCODE_F6, true);
    stepOverlayApp(app);
    EXPECT_FALSE(app.overlayVisible);
    stepOverlayApp(app);
    EXPECT_TRUE(builtThisFrame("Debug"));
    EXPECT_FALSE(debugWindowOnScreen(app)) << "the overlay was drawn again while hidden";

    app.shutdown();
}

// ImGui takes in the events it is handed only when a frame begins: a hidden
// overlay that began none would gather every key for as long as it stays
// hidden.
TEST(DebugOverlay, HiddenItIsBuiltEveryStepAndKeepsNoBacklogOfInput) {
    OverlayApp app;
    app.clock.start();
    ASSERT_FALSE(app.overlayVisible);
    const SDL_WindowID window = SDL_GetWindowID(app.window);
    ASSERT_NE(window, 0u);

    // As in typing: five keys go down in each step and the five of the step
    // before come up, so each key changes once a step.
    constexpr int kSteps = 300, kKeysPerStep = 5, kLetters = 25;
    auto letter = [](int i) { return SDL_Scancode(SDL_SCANCODE_A + i % kLetters); };
    int events = 0, stepsNotBuilt = 0, largestQueue = 0;
    for (int step = 0; step < kSteps; ++step) {
        for (int k = 0; k < kKeysPerStep; ++k) {
            if (step > 0) {
                pressKey(letter((step - 1) * kKeysPerStep + k), false, window);
                ++events;
            }
            pressKey(letter(step * kKeysPerStep + k), true, window);
            ++events;
        }
        const int frame = ImGui::GetFrameCount();
        ASSERT_NO_FATAL_FAILURE(stepAtOnce(app));
        if (ImGui::GetFrameCount() != frame + 1 || !builtThisFrame("Debug") || !builtThisFrame("GTE")) ++stepsNotBuilt;
        largestQueue = std::max(largestQueue, GImGui->InputEventsQueue.Size);
    }
    ASSERT_GT(events, 2500);
    EXPECT_EQ(stepsNotBuilt, 0) << "steps that did not build both windows";
    EXPECT_LT(largestQueue, 4 * kKeysPerStep) << "ImGui's input events piled up while the overlay was hidden";
    EXPECT_FALSE(app.overlayVisible);

    app.shutdown();
}
