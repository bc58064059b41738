/*
 * Copies the pad into three 16-bit button sets once per frame, and finds the lowest button in a
 * set.
 */
#include "ZiboInput.h"

ZiboInput ZiboInput::read() {
    ZiboInput in;
    for (int b = 0; b < kButtonCount; ++b) {
        const auto button = PadManager::Button(b);
        // Button code b sets bit b in each set whose pad test holds, so one button may appear in
        // several sets.
        if (PadManager::wasButtonPressed(button)) in.pressed |= padBit(button);
        if (PadManager::wasButtonReleased(button)) in.released |= padBit(button);
        if (PadManager::isButtonHeld(button)) in.held |= padBit(button);
    }
    return in;
}

int ZiboInput::first(uint16_t buttons) {
    // Scans from code 0 upward, so the lowest set bit wins: 0x0110 gives 4.
    for (int b = 0; b < kButtonCount; ++b)
        if (buttons & (1u << b)) return b;
    return -1;
}
