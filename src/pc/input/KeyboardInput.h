// Every key's state by SDL scancode.
#pragma once

#include "ButtonState.h"

#include <SDL3/SDL_events.h>

#include <array>
#include <cstdint>

class KeyboardInput {
public:
    static constexpr uint32_t kKeyCount = 512;

    void beginFrame();
    void handleEvent(const SDL_Event& event);

    bool isKeyDown(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].isDown(); }
    bool wasKeyPressed(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].wasJustPressed(); }
    bool wasKeyReleased(uint32_t scancode) const { return scancode < kKeyCount && keys[scancode].wasJustReleased(); }

    std::array<ButtonState, kKeyCount> keys{};
};
