// Turns keyboard, mouse and gamepad input into the named actions of the
// console pad.
#pragma once

#include "KeyboardInput.h"

#include <SDL3/SDL_events.h>

#include <filesystem>

class ActionMapping {
public:
    void beginFrame();
    void handleEvent(const SDL_Event& event);
    void update(float dt);
    void loadBindings(const std::filesystem::path& path);

    KeyboardInput keyboard;
};
