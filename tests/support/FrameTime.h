// One frame of the game's fixed step (1/60 s in 4.12), for the tests that step
// actions, animations and menus by hand as the game does each frame.
#pragma once

#include <engine/math/FixedPoint.h>

inline constexpr Fixed kFrame = Fixed::fromRaw(68);
