// The bedtime countdown over the scene: the clock and the seconds left.
#pragma once

#include <cstdint>

struct BedCountdown {
    bool active = false;
    // The clock picture blinks; the digit stays.
    bool visible = false;
    int32_t value = 0;
};
