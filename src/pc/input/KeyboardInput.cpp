#include "KeyboardInput.h"

void KeyboardInput::beginFrame() {
    for (ButtonState& key : keys) key.beginFrame();
}

void KeyboardInput::handleEvent(const SDL_Event& event) {
    if (event.type != SDL_EVENT_KEY_DOWN && event.type != SDL_EVENT_KEY_UP) return;
    const uint32_t scancode = uint32_t(event.key.scancode);
    if (scancode >= kKeyCount) return;
    keys[scancode].down = event.type == SDL_EVENT_KEY_DOWN;
}
