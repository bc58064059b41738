// How the program reports an error it cannot go on from: a log line, and a
// message box when someone is looking at a display.
#pragma once

#include <SDL3/SDL.h>

#include <string>

// False on the offscreen and dummy video drivers (and with no video at all):
// a modal box nobody can close would hang the run.
bool hasInteractiveDisplay();

// "[ERROR] message" on standard output, and the message in an error box
// (over `window` when there is one) on an interactive display. SIGTERM while
// the box is open closes it and ends the program with status 1.
void reportError(const std::string& message, SDL_Window* window);
