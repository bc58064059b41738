// One band of the sky gradient: the world height whose horizon line ends the
// band on screen, its colour there, and that screen row (written by every
// frame's sky draw).
#pragma once

#include <cstdint>

struct SkyBand {
    int32_t height = 0;
    uint32_t colour = 0;
    int32_t screenY = 0;
};
inline constexpr int kSkyBandSlots = 4;
