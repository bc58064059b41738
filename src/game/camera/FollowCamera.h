// The third-person follow camera's easing: how far behind the player it
// hangs and the projection distance it zooms to, both eased a little every
// frame toward goals that depend on what the player does.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Trigonometry.h>

#include <cstdint>

struct FollowGoal {
    int32_t distance;
    int32_t projection;
};

// On the chair item the camera backs off and zooms in (1556, 300); running
// pulls it back and widens the view (1475, 200), but only while the player
// moves on both axes; otherwise (1147, 250).
FollowGoal followGoal(bool onChairItem, bool running, Fixed velocityX, Fixed velocityZ);

// One frame of the projection distance's easing toward a whole-number goal,
// one whole unit per frame at most. The eased value stays in 4.12 between
// frames: rounding it to a whole number every frame would stall it one unit
// short of the goal. `current` is the distance in force (the GTE's H); when
// something else set it since the last frame, the easing starts over from
// it. Returns the distance to use, rounded half away from zero.
int32_t easeProjectionDistance(Fixed& eased, int32_t goal, int32_t current);

// A 4.12 value to the nearest whole number, halves away from zero.
int32_t roundToWhole(Fixed value);
