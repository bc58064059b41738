// SDL events built on the stack, and one fixed step of the action mapping.
#pragma once

#include <pc/input/ActionMapping.h>

#include <SDL3/SDL_events.h>

#include <cstdint>
#include <initializer_list>

constexpr float kStep = 1.0f / 60.0f;

inline SDL_Event keyEvent(uint32_t scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
    e.key.scancode = SDL_Scancode(scancode);
    e.key.down = down;
    e.key.repeat = repeat;
    return e;
}

inline SDL_Event mouseButtonEvent(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
    e.button.button = button;
    e.button.down = down;
    return e;
}

inline SDL_Event gamepadButtonEvent(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_EVENT_GAMEPAD_BUTTON_DOWN : SDL_EVENT_GAMEPAD_BUTTON_UP;
    e.gbutton.button = button;
    e.gbutton.down = down;
    return e;
}

// beginFrame, the events in order, update: what the host does once per step.
inline void step(ActionMapping& mapping, std::initializer_list<SDL_Event> events = {}, float dt = kStep) {
    mapping.beginFrame();
    for (const SDL_Event& e : events) mapping.handleEvent(e);
    mapping.update(dt);
}
