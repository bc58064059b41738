// The compose step of a real application object, headless: on either
// presentation path (the CRT shader and the plain post-process shader the F7
// key switches to) the window shows the frame the step just drew, not the one
// before it.
#include <pc/app/PCApplication.h>
#include <pc/gpu/DisplayGeometry.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// Each step fills the display area it draws into with a colour of its own,
// so the window can tell this step's frame from the last one.
class PaintingApp : public PCApplication {
public:
    void prepare() override {}
    void update() override {
        const std::array<float, 3>& c = kColours[size_t(updates % 2)];
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, psxGpu.vramFramebuffer[psxGpu.bufferIndex]);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, displayTop(psxGpu.bufferIndex), kDisplayWidth, kDisplayHeight);
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        ++updates;
    }
    static constexpr std::array<float, 3> kColours[2] = {{{1, 0, 0}}, {{0, 0, 1}}};
    int updates = 0;
};

void runOneStep(PaintingApp& app) {
    const int before = app.updates;
    for (int i = 0; i < 100 && app.updates == before; ++i) app.tick();
    ASSERT_GT(app.updates, before) << "no step ran";
}

std::array<uint8_t, 4> centrePixel(GLuint framebuffer, int width, int height) {
    std::array<uint8_t, 4> rgba{};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

}  // namespace

TEST(ComposeFrame, BothPathsShowTheFrameJustDrawn) {
    for (const bool crt : {true, false}) {
        SCOPED_TRACE(crt ? "CRT shader" : "post-process shader");
        PaintingApp app;
        app.crtEnabled = crt;
        app.clock.start();
        for (int step = 0; step < 4; ++step) {
            ASSERT_NO_FATAL_FAILURE(runOneStep(app));
            const std::array<float, 3>& drawn = PaintingApp::kColours[size_t((app.updates - 1) % 2)];
            const std::array<uint8_t, 4> shown =
                crt ? centrePixel(app.lowResTarget.framebuffer, kDisplayWidth, kDisplayHeight)
                    : centrePixel(app.windowTarget.framebuffer, app.windowWidth, app.windowHeight);
            EXPECT_EQ(shown[0], drawn[0] > 0 ? 255 : 0) << "step " << step;
            EXPECT_EQ(shown[2], drawn[2] > 0 ? 255 : 0) << "step " << step;
        }
        app.shutdown();
    }
}
