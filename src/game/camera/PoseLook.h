// The head of a character posing for the camera (photo mode's pose and the
// final cutscene's): held on a point a little above the camera, facing it
// straight and tipped slightly down.
#pragma once

#include <engine/math/Trigonometry.h>

#include <cstdint>

struct Camera;
struct CharacterObject;

// How fast the character turns to face the camera for the pose.
inline constexpr int32_t kPoseTurnSpeed = 2048;

// The posing head's pitch, tipped slightly down.
inline constexpr Angle kPoseHeadPitch = -123;

void lookAtCameraForPose(CharacterObject& character, const Camera& camera);
