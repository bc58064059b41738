/*
 * Sets the character's look-at flags and aims her at a point 614 above the camera, with rotation
 * and head yaw cleared and the head pitched to kPoseHeadPitch.
 */
#include "PoseLook.h"

#include <characters/character/CharacterObject.h>
#include <engine/view/Camera.h>

namespace {

constexpr int32_t kLookAbove = 614;

}  // namespace

void lookAtCameraForPose(CharacterObject& character, const Camera& camera) {
    character.lookAtFixed = 1;
    character.lookAtActive = 1;
    character.lookAtEnabled = 1;
    character.lookAtPoint = camera.position + psyqo::Vec3::fromRaw(0, kLookAbove, 0);
    character.lookAtRotation = Quaternion{};
    character.headYaw = 0;
    character.headPitch = kPoseHeadPitch;
}
