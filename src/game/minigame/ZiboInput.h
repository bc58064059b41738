// The pad as the mini-game sees it in one frame: which of the sixteen
// buttons went down, came up or are held. Read from the pad once per frame,
// so the game's rules can be driven without one.
#pragma once

#include <pc/input/PadManager.h>

#include <cstdint>

struct ZiboInput {
    static constexpr int kButtonCount = 16;

    // One bit per PadManager::Button code.
    uint16_t pressed = 0;
    uint16_t released = 0;
    uint16_t held = 0;

    static ZiboInput read();

    static constexpr uint16_t bit(PadManager::Button b) { return uint16_t(1u << b); }
    static constexpr uint16_t kDirections =
        bit(PadManager::Up) | bit(PadManager::Right) | bit(PadManager::Down) | bit(PadManager::Left);

    bool wasPressed(PadManager::Button b) const { return pressed & bit(b); }
    bool isHeld(PadManager::Button b) const { return held & bit(b); }
    // The lowest button code in the set, -1 for none.
    static int first(uint16_t buttons);
};
