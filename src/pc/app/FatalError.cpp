#include "FatalError.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// SDL turns SIGTERM into a quit event, which the box's own event loop never
// reads: left to SDL the signal would wait for someone to click OK.
extern "C" void exitOnTerminate(int) { _exit(1); }

}  // namespace

bool hasInteractiveDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
}

void reportError(const std::string& message, SDL_Window* window) {
    std::printf("[ERROR] %s\n", message.c_str());
    std::fflush(stdout);
    if (!hasInteractiveDisplay()) return;
    // While the box is up SIGTERM closes it and ends the program with the
    // status of an error; after it, SDL's own handling is back.
    struct sigaction terminate = {};
    struct sigaction previous = {};
    terminate.sa_handler = exitOnTerminate;
    sigemptyset(&terminate.sa_mask);
    sigaction(SIGTERM, &terminate, &previous);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", message.c_str(), window);
    sigaction(SIGTERM, &previous, nullptr);
}
