// A hidden window with an OpenGL 3.3 core context for tests that draw. Runs
// headless under SDL's offscreen video driver.
#pragma once

#include "TestFiles.h"

#include <SDL3/SDL.h>

#include <string>

class GlTestContext {
public:
    GlTestContext(int width = 64, int height = 64);
    ~GlTestContext();
    GlTestContext(const GlTestContext&) = delete;
    GlTestContext& operator=(const GlTestContext&) = delete;

    bool ok() const { return context != nullptr; }
    const std::string& error() const { return failure; }
    SDL_Window* getWindow() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string failure;
};
