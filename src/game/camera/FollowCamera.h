// The third-person follow camera: its state, and its easing (how far behind
// the player it hangs and the projection distance it zooms to, both eased a
// little every frame toward goals that depend on what the player does).
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <cstdint>

struct FollowCamera {
    // It steers the camera (else a cutscene, the free camera or a fixed view
    // does).
    bool active = false;
    // The angles it holds behind the player, which the camera eases to.
    Angle yaw = 0;
    Angle pitch = 0;
    // The pitch a level start and leaving first person return it to.
    Angle defaultPitch = 102;
    // The point above the player it looks at.
    psyqo::Vec3 offset{Fixed::fromRaw(0), Fixed::fromRaw(532), Fixed::fromRaw(0)};
    int32_t distance = 1966;
    // The projection distance, eased in 4.12 between frames.
    Fixed projection = Fixed::fromInt(250);
};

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
