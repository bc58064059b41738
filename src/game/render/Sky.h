// What the frame draws behind and over a level that has no overlay fog: the
// sky's gradient, the stars, and the two full-screen tints the level sets.
#pragma once

#include "SkyBand.h"

#include <engine/math/Vector.h>

#include <EASTL/vector.h>

#include <cstdint>

struct Sky {
    // Made once, at the first level start, at fixed world positions.
    eastl::vector<psyqo::Vec3> stars;
    // 0 hides the stars.
    int32_t starState = 1;
    // Colours subtracted from and added to the whole picture; 0 = none.
    uint32_t subtractTint = 0;
    uint32_t addTint = 0;
    // The gradient: the colour at the top of the screen, then the bands.
    uint32_t topColor = 0;
    SkyBand bands[kSkyBandSlots];
    int32_t bandCount = 0;
};
