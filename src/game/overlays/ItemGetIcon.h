// The icon of a new item rising over the player's head.
#pragma once

#include <cstdint>

struct ItemGetIcon {
    bool visible = false;
    // Pixels in 4.12 risen so far.
    int32_t rise = 0;
};
