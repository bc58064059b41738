/*
 * One table holds each swing's start pitch, end pitch and length, and both functions read it by
 * swing index.
 */
#include "EggWobble.h"

namespace {

struct Swing {
    Angle from;
    Angle to;
    int32_t time;
};
constexpr Swing kSwings[kEggWobbleSwings] = {
    {0, -205, 819},
    {-205, 205, 1229},
    {205, 0, 1024},
};

}  // namespace

int32_t eggWobbleSwingTime(int32_t swing) { return kSwings[swing].time; }

Angle eggWobblePitch(int32_t swing, Fixed t) {
    const Swing& s = kSwings[swing];
    // Swing 0 at t = 2048: 0 + 512 × -205 / 1024 = -102, truncated toward zero.
    return s.from + (t.raw() >> 2) * (s.to - s.from) / 1024;
}
