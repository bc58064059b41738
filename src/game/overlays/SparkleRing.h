// The ring of sparkles drawn around the posing player.
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

struct SparkleRing {
    bool visible = false;
    int32_t angle = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    Fixed size;
    Fixed time;
    Fixed duration;
    int32_t height = 0;
};
