// The kalimba screen's state: its two rows of icons scrolling apart, and
// the voice of the kalimba music.
#pragma once

#include <cstdint>

struct KalimbaScreen {
    // The offsets of the upper and lower rows.
    int32_t scroll[2] = {0, 0};
    // -1 = no voice.
    int32_t voice = -1;
};
