// The overlay of a real application object: F6 shows the "Debug" and "GTE"
// windows side by side, the main one with the frame times. Runs headless on
// the offscreen video driver and the null audio device.
#include <pc/app/PCApplication.h>

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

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

void pressKey(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    event.key.scancode = key;
    event.key.down = down;
    event.key.windowID = 0;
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

}  // namespace

TEST(DebugOverlay, F6ShowsTheDebugAndGteWindows) {
    OverlayApp app;
    app.clock.start();

    stepOverlayApp(app);
    EXPECT_FALSE(app.overlayVisible);
    // Hidden, the overlay costs nothing: no ImGui frame is begun, nor either
    // window built.
    const int framesWhileHidden = ImGui::GetFrameCount();
    stepOverlayApp(app);
    EXPECT_EQ(ImGui::GetFrameCount(), framesWhileHidden);
    EXPECT_FALSE(builtThisFrame("Debug"));
    EXPECT_FALSE(builtThisFrame("GTE"));

    pressKey(SDL_SCANCODE_F6, true);
    stepOverlayApp(app);
    EXPECT_TRUE(app.overlayVisible);
    // ImGui sizes a window in the first frame that builds it and draws it
    // from the next.
    stepOverlayApp(app);
    const std::set<std::string> shown = drawnWindows();
    EXPECT_TRUE(shown.count("Debug")) << "Debug window not drawn";
    EXPECT_TRUE(shown.count("GTE")) << "GTE window not drawn";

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
    const int framesAfterHiding = ImGui::GetFrameCount();
    stepOverlayApp(app);
    EXPECT_EQ(ImGui::GetFrameCount(), framesAfterHiding) << "the overlay was built again while hidden";

    app.shutdown();
}
