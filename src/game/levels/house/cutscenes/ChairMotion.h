// The numbers behind the desk chair's cutscenes: how long the camera takes to
// swing round to the desk, where it points on the way, the seat turning back
// to rest, where the player stands up, and the two eases of the chair ride
// (the lift with its wind-up and overshoot, the drop with its bounces). All
// in the game's 4.12 fixed point, angles 2048 per turn.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <cstdint>

namespace chair {

// x / 4096, truncated toward zero.
constexpr int64_t quarterDiv(int64_t x) { return x / 4096; }

// Back-in-out ease of t (0..4096): 0 to 8192, dipping below 0 after the start
// and overshooting before the end.
int32_t backInOut(int32_t t);

// Bounce-out ease of t (0..4096): 0 to 4096 in three bounces.
int32_t bounceOut(int32_t t);

// The camera yaw that faces the desk.
inline constexpr Angle kDeskYaw = -1024;

// The time the camera takes to turn to the desk from the wrapped yaw y0: 0
// when it already looks that way (-1024), longest just before the far side.
int32_t deskTurnTime(Angle y0);

// The camera yaw at t (0..4096) of its turn from y0 to -1024, the short way.
Angle deskTurnYaw(Angle y0, int32_t t);

// The seat's yaw at t (0..4096) of its turn from c0 back to the nearest whole
// turn; 0 at the end.
Angle seatTurnBackYaw(Angle c0, int32_t t);

// Where the player stands up from the desk chair: 410 units the way the
// player faces, except that facing back toward the desk's left side the
// player steps out to the fixed direction 1792.
psyqo::Vec3 standUpPoint(const psyqo::Vec3& seat, Angle yaw);

// The rider's height during the lift (t 0..4096), up to 246.
int32_t liftHeight(int32_t t);
// The rider's height during the drop (t 0..4096), from 246 down to 0.
int32_t dropHeight(int32_t t);

}  // namespace chair
