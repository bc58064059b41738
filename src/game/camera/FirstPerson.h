// What the first-person view shares with the camera modes and the frame's
// drawing: the action list that glides the camera into and out of the
// player's head, and where her eyes look from.
#pragma once

#include <engine/core/StringHash.h>

#include <cstdint>

inline constexpr StringHash kFirstPersonMoveList = "fpsMove";
// From the player's feet to the first-person eye target.
inline constexpr int32_t kFirstPersonEyeTarget = 369;
