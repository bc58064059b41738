// The application shell of a real application object, headless (offscreen
// video driver, null audio device): the window target across resizes and
// presentation paths, and a quit in the middle of a batch of events.
#include <pc/app/PCApplication.h>

#include <gtest/gtest.h>

namespace {

// A bare subclass that counts update() calls, so a test can tell whether a tick ran a step.
class ShellApp : public PCApplication {
public:
    void prepare() override {}
    void update() override { ++updates; }
    int updates = 0;
};

// Leaves the texture bound to GL_TEXTURE_2D and reads the width of level 0.
GLint textureWidth(GLuint texture) {
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

// Zero-initialises the event and sets only what the key handling reads: type, scancode and down.
void pushKey(SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_EVENT_KEY_DOWN;
    event.key.scancode = key;
    event.key.down = true;
    ASSERT_TRUE(SDL_PushEvent(&event)) << SDL_GetError();
}

}  // namespace

TEST(ApplicationShell, TheWindowTargetExistsOnlyWhileThePostProcessPathComposesAtTheWindowSize) {
    ShellApp app;
    EXPECT_TRUE(app.crtEnabled);
    EXPECT_EQ(app.windowTarget.framebuffer.get(), 0u) << "the CRT path starts without one";
    app.composeFrame();
    EXPECT_EQ(app.windowTarget.framebuffer.get(), 0u) << "the CRT path does not make one";

    app.crtEnabled = false;
    app.composeFrame();
    ASSERT_NE(app.windowTarget.framebuffer.get(), 0u);
    EXPECT_EQ(textureWidth(app.windowTarget.colorTexture), app.windowWidth);
    const int width = app.windowWidth, height = app.windowHeight;
    // Kept so later checks compare the framebuffer's identity, not just whether it exists.
    const GLuint original = app.windowTarget.framebuffer;
    app.composeFrame();
    EXPECT_EQ(app.windowTarget.framebuffer, original) << "made once, reused frame after frame";

    app.resize(width, height);
    EXPECT_EQ(app.windowTarget.framebuffer, original) << "same size: nothing rebuilt";

    // A minimised window reports a zero size: the old target stays, and the
    // process goes on.
    struct Case {
        int w, h;
    } unusable[] = {{0, 0}, {0, height}, {width + 8, 0}, {-1, 100}};
    for (const Case& c : unusable) {
        app.resize(c.w, c.h);
        EXPECT_EQ(app.windowWidth, width) << c.w << "x" << c.h;
        EXPECT_EQ(app.windowHeight, height) << c.w << "x" << c.h;
        EXPECT_EQ(app.windowTarget.framebuffer, original) << c.w << "x" << c.h;
    }

    // A real new size releases the target at once; the next composeFrame() builds it again at 640
    // wide.
    app.resize(640, 480);
    EXPECT_EQ(app.windowWidth, 640);
    EXPECT_EQ(app.windowHeight, 480);
    EXPECT_EQ(app.windowTarget.framebuffer.get(), 0u) << "the old size's target is released";
    app.composeFrame();
    EXPECT_EQ(textureWidth(app.windowTarget.colorTexture), 640);
    glBindFramebuffer(GL_FRAMEBUFFER, app.windowTarget.framebuffer);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    app.crtEnabled = true;
    app.composeFrame();
    EXPECT_EQ(app.windowTarget.framebuffer.get(), 0u) << "back on the CRT path it is released";
    app.shutdown();
}

TEST(ApplicationShell, QuitEndsTheTickAndLeavesLaterEventsQueued) {
    ShellApp app;
    app.clock.start();
    app.running = true;
    // Pumping and then flushing empties the queue, so only the three events pushed below are in
    // it.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_EVENT_FIRST, SDL_EVENT_LAST);

    pushKey(SDL_SCANCODE_F6);
    SDL_Event quit{};
    quit.type = SDL_EVENT_QUIT;
    ASSERT_TRUE(SDL_PushEvent(&quit)) << SDL_GetError();
    pushKey(SDL_SCANCODE_F7);

    // One tick should handle F6, stop at the quit event, and not reach F7 or update().
    app.tick();
    EXPECT_FALSE(app.running);
    EXPECT_EQ(app.updates, 0) << "no step after the quit";
    EXPECT_TRUE(app.actionMapping.keyboard.isKeyDown(SDL_SCANCODE_F6)) << "events before the quit are handled";
    EXPECT_FALSE(app.actionMapping.keyboard.isKeyDown(SDL_SCANCODE_F7)) << "events after the quit are not";
    EXPECT_TRUE(SDL_HasEvent(SDL_EVENT_KEY_DOWN)) << "and stay queued";
    app.shutdown();
}
