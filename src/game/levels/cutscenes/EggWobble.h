// The wobble of a freshly laid egg: its pitch tips forward, rocks back past
// upright and settles, in three swings.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Trigonometry.h>

#include <cstdint>

inline constexpr int32_t kEggWobbleSwings = 3;

// The length of each swing in 4.12 seconds.
int32_t eggWobbleSwingTime(int32_t swing);

// The egg's pitch at the swing's t (0..4096): from the swing's start to its
// end in 1024 steps of t/4, truncating; exactly the start while t < 4 and
// exactly the end at 4096. The last swing ends upright.
Angle eggWobblePitch(int32_t swing, Fixed t);
