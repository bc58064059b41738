// What the cutscenes' fixed cameras share: the projection distance they
// frame with, and a camera placed from the numbers of a shot.
#pragma once

#include <engine/math/CameraTransform.h>

#include <cstdint>

inline constexpr int32_t kCutsceneProjection = 250;

inline CameraTransform cutsceneCamera(int32_t x, int32_t y, int32_t z, Angle pitch, Angle yaw) {
    return {psyqo::Vec3::fromRaw(x, y, z), {pitch, yaw}};
}
