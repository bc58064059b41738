#include "FatalError.h"

#include <cstdio>

bool hasInteractiveDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

void reportError(const std::string& message, SDL_Window* window) {
    std::printf("[ERROR] %s\n", message.c_str());
    std::fflush(stdout);
    if (hasInteractiveDisplay()) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), window);
}
