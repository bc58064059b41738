// The pointer position and the mouse buttons. A button bound to an action
// presses it only in the step the button goes down.
#pragma once

#include "ButtonState.h"

#include <SDL3/SDL_events.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

class ActionMapping;

class MouseInput {
public:
    // SDL numbers buttons from 1; the 8-bit button field of an event can name
    // more than there are slots, and those numbers are ignored.
    static constexpr uint8_t kButtonCount = 16;

    struct Position {
        float x = 0.0f;
        float y = 0.0f;
    };

    void beginFrame();
    void handleButtonEvent(const SDL_Event& event, ActionMapping& mapping);
    void addActionBinding(uint8_t button, size_t action);
    size_t actionForButton(uint8_t button) const;

    bool wasButtonPressed(uint8_t button) const { return button < kButtonCount && buttons[button].wasJustPressed(); }
    bool isButtonHeld(uint8_t button) const { return button < kButtonCount && buttons[button].isHeld(); }
    bool wasButtonReleased(uint8_t button) const { return button < kButtonCount && buttons[button].wasJustReleased(); }
    Position getPosition() const { return position; }
    Position getMotion() const { return {position.x - previousPosition.x, position.y - previousPosition.y}; }
    void clear();

    Position position;
    Position previousPosition;
    std::unordered_map<uint8_t, size_t> buttonActions;
    std::array<ButtonState, kButtonCount> buttons{};
};
