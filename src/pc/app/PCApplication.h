// The host of the console game on the PC: window, GL context, the emulated
// GPU, input and audio, and the fixed-step main loop. The game derives from it
// and supplies prepare and update.
#pragma once

#include <pc/gl/GlFramebuffer.h>
#include <pc/gl/GlRenderState.h>
#include <pc/gpu/PsxGpu.h>
#include "StepClock.h"
#include <pc/Audio/AudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/input/ActionMapping.h>

#include <SDL3/SDL.h>

#include <cstdint>

class PCApplication {
public:
    PCApplication();
    virtual ~PCApplication() = default;
    PCApplication(const PCApplication&) = delete;
    PCApplication& operator=(const PCApplication&) = delete;

    virtual void prepare() = 0;
    virtual void update() = 0;

    int run();
    void tick();
    void handleDebugKeys();
    void resize(int width, int height);
    void checkWindowSize();
    void setWindowTitle(const char* title);
    void shutdown();
    void composeFrame();
    void present();
    // Clears the window outside a block (in window pixels, lower-left origin).
    void clearOutside(GLint left, GLint bottom, GLsizei width, GLsizei height);
    void drawDebugWindows();
    void registerPadActions();
    void setDefaultBindings();

    // Start-up picks the window size from the desktop width: wider than
    // 1920 gets the large window and a doubled overlay.
    struct WindowChoice {
        int width;
        int height;
        double overlayScale;
    };
    static WindowChoice chooseWindowSize(int desktopWidth);

    // How long the last step's parts took, in milliseconds, for the overlay:
    // the game's update, the GPU drawing the frame and composing it, and
    // handing it to the window.
    struct FrameTimes {
        float updateMs = 0;
        float renderMs = 0;
        float presentMs = 0;
    };
    FrameTimes frameTimes;

    PsxGpu psxGpu;
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    ActionMapping actionMapping;
    AudioManager audioManager;
    TrackerMusicPlayer trackerMusicPlayer;
    // The frame letterboxed at the window's size, for the post-process path
    // only: it exists while that path composes (F7), at the current window
    // size, and is released when the CRT path (the default) takes over or
    // the window changes size.
    GlFramebuffer windowTarget;
    GlFramebuffer lowResTarget;
    GlVertexArray fullscreenVertexArray;
    GlProgram postProgram;
    GLint postTextureLocation = -1;
    GlRenderState presentState;
    GlProgram crtProgram;
    GLint crtTextureLocation = -1;
    GLint crtGammaLocation = -1;
    GLint crtTextureSizeLocation = -1;
    bool running = false;
    bool sleepEnabled = true;
    bool overlayVisible = false;
    bool crtEnabled = false;
    int windowWidth = 0;
    int windowHeight = 0;
    int64_t lastTime = 0;
    StepClock clock;
};

// Changes into the folder of the running executable, so relative data paths
// work wherever the program is started from.
void setWorkingDirectoryToExecutable();
