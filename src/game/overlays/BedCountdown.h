// The bedtime countdown over the scene: the clock and the seconds left.
#pragma once

#include <cstdint>

struct BedCountdown {
    bool active = false;
    // The clock and its digit are lit; they blink together.
    bool visible = false;
    int32_t value = 0;
};
