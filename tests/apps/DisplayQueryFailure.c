/* Preloaded into the game to make its display query fail, as it does on a
 * machine whose video driver finds no display: KORUM_FAIL_DISPLAY_QUERY=primary
 * fails SDL_GetPrimaryDisplay, =mode fails SDL_GetDesktopDisplayMode; without
 * it both answer as SDL does. */
#define _GNU_SOURCE
#include <SDL3/SDL.h>

#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

static int failing(const char* which) {
    const char* chosen = getenv("KORUM_FAIL_DISPLAY_QUERY");
    return chosen && strcmp(chosen, which) == 0;
}

SDL_DisplayID SDL_GetPrimaryDisplay(void) {
    if (failing("primary")) {
        SDL_SetError("no display (test)");
        return 0;
    }
    SDL_DisplayID (*real)(void) = (SDL_DisplayID(*)(void))dlsym(RTLD_NEXT, "SDL_GetPrimaryDisplay");
    return real();
}

const SDL_DisplayMode* SDL_GetDesktopDisplayMode(SDL_DisplayID display) {
    if (failing("mode")) {
        SDL_SetError("no display mode (test)");
        return NULL;
    }
    const SDL_DisplayMode* (*real)(SDL_DisplayID) =
        (const SDL_DisplayMode* (*)(SDL_DisplayID))dlsym(RTLD_NEXT, "SDL_GetDesktopDisplayMode");
    return real(display);
}
