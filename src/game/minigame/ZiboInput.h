// The pad as the mini-game sees it in one frame: which of the sixteen
// buttons went down, came up or are held. Read from the pad once per frame,
// so the game's rules can be driven without one.
#pragma once

#include <pc/input/PadManager.h>

#include <cstdint>

// A button's bit in the sets below.
constexpr uint16_t padBit(PadManager::Button b) { return uint16_t(1u << b); }

struct ZiboInput {
    static constexpr int kButtonCount = 16;

    // One bit per PadManager::Button code.
    uint16_t pressed = 0;
    uint16_t released = 0;
    uint16_t held = 0;

    static ZiboInput read();

    static constexpr uint16_t kDirections =
        padBit(PadManager::Up) | padBit(PadManager::Right) | padBit(PadManager::Down) | padBit(PadManager::Left);

    bool wasPressed(PadManager::Button b) const { return pressed & padBit(b); }
    bool isHeld(PadManager::Button b) const { return held & padBit(b); }
    // The lowest button code in the set, -1 for none.
    static int first(uint16_t buttons);
};
