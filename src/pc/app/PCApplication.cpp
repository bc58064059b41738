#include "PCApplication.h"

#include "FatalError.h"
#include "Letterbox.h"

#include <pc/gl/DriverHeap.h>
#include <pc/gl/ShaderProgram.h>
#include <pc/gpu/DisplayGeometry.h>
#include <pc/input/BindingsAtStartup.h>
#include <pc/input/DefaultBindings.h>

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

constexpr const char* kBindingsPath = "assets/input_bindings.json";
constexpr SDL_Scancode kTurboKey = SDL_SCANCODE_TAB;
constexpr SDL_Scancode kOverlayKey = SDL_SCANCODE_F6;
constexpr SDL_Scancode kCrtKey = SDL_SCANCODE_F7;

}  // namespace

void setWorkingDirectoryToExecutable() {
    std::error_code ec;
    const std::filesystem::path exe("/proc/self/exe");
    if (!std::filesystem::exists(exe, ec)) return;
    std::filesystem::current_path(std::filesystem::read_symlink(exe).parent_path());
}

PCApplication::WindowChoice PCApplication::chooseWindowSize(int desktopWidth) {
    if (desktopWidth > 1920) return {2560, 1920, 2.0};
    return {960, 720, 1.0};
}

PCApplication::PCApplication() {
    keepDriverHeapAcrossFrames();
    // Log lines should reach a file or pipe as they happen, not at exit.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    setWorkingDirectoryToExecutable();

    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        std::printf("SDL could not initialize. SDL Error: %s\n", SDL_GetError());
        std::exit(1);
    }

    // Without a display there is nothing to open a window on, and every later
    // step needs the window; stop here rather than go on half-built.
    const SDL_DisplayID display = SDL_GetPrimaryDisplay();
    if (display == 0) {
        SDL_Log("SDL_GetPrimaryDisplay failed: %s", SDL_GetError());
        std::exit(1);
    }
    const SDL_DisplayMode* mode = SDL_GetDesktopDisplayMode(display);
    if (!mode) {
        SDL_Log("SDL_GetDesktopDisplayMode failed: %s", SDL_GetError());
        std::exit(1);
    }
    const WindowChoice choice = chooseWindowSize(mode->w);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window = SDL_CreateWindow("Game", choice.width, choice.height, SDL_WINDOW_OPENGL);
    SDL_SetWindowResizable(window, true);
    glContext = SDL_GL_CreateContext(window);
    if (!glContext) {
        std::printf("Failed to create GL context: %s\n", SDL_GetError());
        std::fflush(stdout);
        std::abort();
    }
    SDL_GL_MakeCurrent(window, glContext);
    if (!SDL_GL_SetSwapInterval(1)) std::printf("Warning: Unable to set VSync! SDL Error: %s\n", SDL_GetError());

    // glad's own loader goes through libGL; where that cannot serve the
    // context SDL made (an EGL context without a display), SDL's loader does.
    if (!gladLoaderLoadGL() && !gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        std::printf("Unable to load GL.\n");
        std::exit(1);
    }

    glEnable(GL_LINE_SMOOTH);
    glLineWidth(2.0f);

    ImGui::CreateContext();
    // The overlay opens laid out the same way every run, and writes no
    // layout file beside the program.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL3_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    ImGuiStyle& style = ImGui::GetStyle();
    style.ScaleAllSizes(float(choice.overlayScale));
    style.FontScaleDpi = float(choice.overlayScale);

    postProgram = GlProgram(linkProgram("shaders/fullscreen_tri.vert", "shaders/postfx.frag"));
    postTextureLocation = glGetUniformLocation(postProgram, "tex");
    glUseProgram(postProgram);
    glUniform1i(postTextureLocation, 0);

    crtProgram = GlProgram(linkProgram("shaders/fullscreen_tri.vert", "shaders/crt.frag"));
    crtTextureLocation = glGetUniformLocation(crtProgram, "tex");
    crtGammaLocation = glGetUniformLocation(crtProgram, "gamma");
    crtTextureSizeLocation = glGetUniformLocation(crtProgram, "TextureSize");
    glUseProgram(crtProgram);
    glUniform1i(crtTextureLocation, 0);
    glUniform1f(crtGammaLocation, 1.0f);
    glUniform2f(crtTextureSizeLocation, float(kDisplayWidth), float(kDisplayHeight));

    presentState = GlRenderState{false, false, GL_LESS, false, false};

    windowWidth = choice.width;
    windowHeight = choice.height;
    // The window-sized target is made by the first compose that needs it.
    lowResTarget = createFramebuffer(kDisplayWidth, kDisplayHeight, false, false);
    fullscreenVertexArray = GlVertexArray::generate();

    psxGpu.init();
    crtEnabled = true;

    registerPadActions();
    loadBindingsOrDefaults(actionMapping, kBindingsPath,
                           [this](const std::string& error) { reportError(error, window); });

    if (!audioManager.init()) throw std::runtime_error("failed to init audio device");
    trackerMusicPlayer.init();
}

void PCApplication::registerPadActions() { ::registerPadActions(actionMapping); }

void PCApplication::setDefaultBindings() { ::setDefaultBindings(actionMapping); }

int PCApplication::run() {
    prepare();
    clock.frameTime = 1.0f / 60.0f;
    lastTime = StepClock::nowNanoseconds();
    running = true;
    clock.start();
    while (running) tick();
    return 0;
}

void PCApplication::tick() {
    bool maySleep = sleepEnabled;
    const int64_t now = StepClock::nowNanoseconds();
    const float dt = float(now - lastTime) / 1e9f;
    lastTime = now;

    const bool turbo = actionMapping.keyboard.isKeyDown(kTurboKey);
    if (turbo) maySleep = false;
    if (clock.advance(dt, turbo)) {
        actionMapping.beginFrame();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_EVENT_QUIT) {
                running = false;
                return;
            }
            if (event.type == SDL_EVENT_WINDOW_RESIZED) resize(event.window.data1, event.window.data2);
            actionMapping.handleEvent(event);
            ImGui_ImplSDL3_ProcessEvent(&event);
        }
        checkWindowSize();
        handleDebugKeys();
        // The overlay is built every step, shown or hidden: ImGui drains the
        // input events it was handed only in NewFrame, so skipping it would
        // pile up every key and mouse event for as long as the overlay stays
        // hidden, and replay the backlog on F6.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL3_NewFrame();
        ImGui::NewFrame();
        actionMapping.update(clock.frameTime);
        drawDebugWindows();
        psxGpu.endFrame();
        const int64_t updateStart = StepClock::nowNanoseconds();
        update();
        const int64_t renderStart = StepClock::nowNanoseconds();
        composeFrame();
        frameTimes.updateMs = float(renderStart - updateStart) / 1e6f;
        frameTimes.renderMs = float(StepClock::nowNanoseconds() - renderStart) / 1e6f;
        ImGui::Render();
        clock.consumeStep();
    }

    audioManager.update();
    trackerMusicPlayer.update();
    const int64_t presentStart = StepClock::nowNanoseconds();
    present();
    frameTimes.presentMs = float(StepClock::nowNanoseconds() - presentStart) / 1e6f;

    if (maySleep) {
        const float elapsed = float(StepClock::nowNanoseconds() - lastTime) / 1e9f;
        if (clock.frameTime > elapsed) SDL_Delay(Uint32(clock.frameTime * 1000.0f - elapsed * 1000.0f));
    }
}

void PCApplication::handleDebugKeys() {
    const KeyboardInput& keys = actionMapping.keyboard;
    if (keys.wasKeyPressed(kTurboKey)) SDL_GL_SetSwapInterval(0);
    if (keys.wasKeyReleased(kTurboKey)) SDL_GL_SetSwapInterval(1);
    if (keys.wasKeyPressed(kOverlayKey)) overlayVisible = !overlayVisible;
    if (keys.wasKeyPressed(kCrtKey)) crtEnabled = !crtEnabled;
}

void PCApplication::resize(int width, int height) {
    if (width == windowWidth && height == windowHeight) return;
    // A minimised window reports a zero size; a target of that size cannot be
    // made, so the old one stays until the size is usable again.
    if (width <= 0 || height <= 0) return;
    windowWidth = width;
    windowHeight = height;
    // A target of the old size is of no more use: its storage is released
    // here, and the next compose on the post-process path makes one of the
    // new size.
    windowTarget = GlFramebuffer{};
}

void PCApplication::checkWindowSize() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    resize(w, h);
}

void PCApplication::setWindowTitle(const char* title) { SDL_SetWindowTitle(window, title); }

void PCApplication::shutdown() {
    // The music's worker lets go of the song and its source goes while the
    // device is still open.
    trackerMusicPlayer.stop();
    audioManager.shutdown();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL3_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DestroyContext(glContext);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

void PCApplication::composeFrame() {
    psxGpu.renderFrame();
    const GLuint source = psxGpu.vramFramebuffer[psxGpu.bufferIndex];
    // Both paths show the display area the frame was just drawn into.
    // Video-memory rows run downward, so the copy flips the picture upright.
    const GLint top = displayTop(psxGpu.bufferIndex);
    const GLint srcY0 = top + kDisplayHeight;
    const GLint srcY1 = top;
    if (crtEnabled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lowResTarget.framebuffer);
        glBlitFramebuffer(0, srcY0, kDisplayWidth, srcY1, 0, 0, kDisplayWidth, kDisplayHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        // The CRT path never reads the window-sized target: a window on a
        // large desktop would keep some 20 MB of it for nothing.
        windowTarget = GlFramebuffer{};
        return;
    }
    if (!windowTarget.framebuffer) windowTarget = createFramebuffer(windowWidth, windowHeight, false, false);
    glViewport(0, 0, windowWidth, windowHeight);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowTarget.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const LetterboxRect r = computeLetterbox(kDisplayWidth, kDisplayHeight, windowWidth, windowHeight, true);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowTarget.framebuffer);
    glBlitFramebuffer(0, srcY0, kDisplayWidth, srcY1, GLint(r.x), GLint(r.y), GLint(r.x + r.width),
                      GLint(r.y + r.height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void PCApplication::present() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(0, 0, 0, 1);
    const LetterboxRect r = computeLetterbox(kDisplayWidth, kDisplayHeight, windowWidth, windowHeight, true);
    const GLint left = GLint(r.x), bottom = GLint(r.y);
    const GLsizei width = GLsizei(r.width), height = GLsizei(r.height);
    if (crtEnabled) {
        // The picture covers its viewport whole; only the bars around it are
        // cleared.
        clearOutside(left, bottom, width, height);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
    presentState.apply();
    if (crtEnabled) {
        glViewport(left, bottom, width, height);
        glUseProgram(crtProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, lowResTarget.colorTexture);
    } else {
        glUseProgram(postProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, windowTarget.colorTexture);
    }
    glBindVertexArray(fullscreenVertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    if (overlayVisible) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    SDL_GL_SwapWindow(window);
}

void PCApplication::clearOutside(GLint left, GLint bottom, GLsizei width, GLsizei height) {
    const GLint right = left + width, top = bottom + height;
    const struct {
        GLint x, y;
        GLsizei width, height;
    } bars[] = {
        {0, 0, left, windowHeight},
        {right, 0, windowWidth - right, windowHeight},
        {left, 0, width, bottom},
        {left, top, width, windowHeight - top},
    };
    glEnable(GL_SCISSOR_TEST);
    for (const auto& bar : bars) {
        if (bar.width <= 0 || bar.height <= 0) continue;
        glScissor(bar.x, bar.y, bar.width, bar.height);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}
