/*
 * Polls the pointer once per step and tracks buttons from SDL button events; a bound button
 * presses its action straight from its down event.
 */
#include "MouseInput.h"

#include "ActionMapping.h"

#include <SDL3/SDL_mouse.h>

void MouseInput::beginFrame() {
    // Saving the old position before polling makes getMotion the movement between the last two
    // beginFrame calls.
    previousPosition = position;
    SDL_GetMouseState(&position.x, &position.y);
    for (ButtonState& button : buttons) button.beginFrame();
}

void MouseInput::handleButtonEvent(const SDL_Event& event, ActionMapping& mapping) {
    // Motion and wheel carry nothing here: the position is polled each step.
    if (event.type != SDL_EVENT_MOUSE_BUTTON_DOWN && event.type != SDL_EVENT_MOUSE_BUTTON_UP) return;
    const uint8_t button = event.button.button;
    if (button >= kButtonCount) return;
    const bool down = event.type == SDL_EVENT_MOUSE_BUTTON_DOWN;
    buttons[button].down = down;
    // A release only updates the state, and holding a button does not press its action again.
    if (!down) return;
    const size_t action = actionForButton(button);
    if (action != kNoAction) mapping.pressAction(action);
}

void MouseInput::addActionBinding(uint8_t button, size_t action) { buttonActions.try_emplace(button, action); }

size_t MouseInput::actionForButton(uint8_t button) const {
    const auto it = buttonActions.find(button);
    return it == buttonActions.end() ? kNoAction : it->second;
}

void MouseInput::clear() {
    for (ButtonState& button : buttons) button.clear();
}
