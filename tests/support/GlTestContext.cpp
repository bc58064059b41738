/*
 * Opens a hidden SDL window with an OpenGL 3.3 core context and loads GL entry points through
 * glad. Each failing step stores SDL's or glad's message in `failure` and stops there, leaving
 * `context` null so that ok() reports false.
 */
#include "GlTestContext.h"

#include <glad/gl.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

GlTestContext::GlTestContext(int width, int height) {
    // A driver already set in the environment is kept; only an unset one becomes offscreen.
    if (!SDL_getenv("SDL_VIDEO_DRIVER")) SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
    if (!SDL_InitSubSystem(SDL_INIT_VIDEO)) {
        failure = SDL_GetError();
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    window = SDL_CreateWindow("test", width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        failure = SDL_GetError();
        return;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        failure = SDL_GetError();
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    // When glad fails, the context is destroyed and nulled, so the destructor does not destroy it
    // twice.
    if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
        failure = "glad could not load OpenGL";
        SDL_GL_DestroyContext(context);
        context = nullptr;
    }
}

GlTestContext::~GlTestContext() {
    if (context) SDL_GL_DestroyContext(context);
    if (window) SDL_DestroyWindow(window);
    // The video subsystem is quit even when initialization failed.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
