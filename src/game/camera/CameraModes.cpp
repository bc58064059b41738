// The Game's camera each frame: the follow camera easing behind the player,
// the first-person eye, the free camera of photo mode, and the rotation and
// culling planes every mode ends with.
#include <game/Game.h>

#include "CameraMatrix.h"
#include "FollowCamera.h"

#include <characters/movement/Approach.h>
#include <pc/gte/Gte.h>
#include <game/camera/FirstPerson.h>

namespace {

// The eye above the first-person eye target.
constexpr int32_t kEyeRaise = 82;
// These are the per-frame step limits passed to the approach helpers for yaw and follow distance.
constexpr int32_t kYawMaxStep = 82;
constexpr int32_t kYawMinStep = 1;
constexpr int32_t kDistanceMaxStep = 8;

// In these states the camera is neither eased nor moved, but its rotation and planes are still
// rebuilt each frame.
bool cameraHeldByState(GameState state) { return state == GameState::Cutscene || state == GameState::PauseMenu; }

}  // namespace

void Game::updateCamera() {
    // While the first-person move list plays, the easing and the repositioning are both skipped,
    // leaving the camera to that list.
    const bool fpsTransition = Game::isActionListPlaying(kFirstPersonMoveList);
    if (!cameraHeldByState(gameState) && !freeCameraActive && followCamera.active && !firstPersonActive &&
        !fpsTransition) {
        approachValue10(camera.yaw, followCamera.yaw, kYawMaxStep, kYawMinStep);
        camera.pitch = followCamera.pitch;
        const FollowGoal goal = followGoal(onChairItem, player.running, player.velocity.x, player.velocity.z);
        approachValue(followCamera.distance, goal.distance, kDistanceMaxStep);
        gte.H = uint16_t(easeProjectionDistance(followCamera.projection, goal.projection, gte.H));
    }
    // The rotation is rebuilt every frame from whatever pitch and yaw hold, including in held
    // states.
    camera.rotation = cameraMatrix(camera.pitch, camera.yaw);
    if (!cameraHeldByState(gameState) && (followCamera.active || firstPersonActive) && !freeCameraActive &&
        !fpsTransition) {
        const psyqo::Vec3 lift =
            firstPersonActive ? psyqo::Vec3::fromRaw(0, kFirstPersonEyeTarget, 0) : followCamera.offset;
        // The rotation just built is used, so the camera backs off along this frame's view
        // direction.
        camera.position = cameraPositionFor(player.position + lift, camera.pitch, camera.yaw, true);
    }
    // This runs last, so the planes match the final rotation and position.
    rebuildViewPlanes(camera);
}

// Both values are set together, so the follow camera's stored projection matches H.
void Game::setProjectionDistance(int32_t distance) {
    gte.H = uint16_t(distance);
    followCamera.projection = Fixed::fromInt(distance);
}

psyqo::Vec3 Game::cameraPositionFor(const psyqo::Vec3& target, Angle pitch, Angle yaw, bool useCurrentRotation) const {
    // In first person the eye sits a fixed height above the target, whatever the pitch and yaw.
    if (firstPersonActive) return target + psyqo::Vec3::fromRaw(0, kEyeRaise, 0);
    const psyqo::Vec3 d = useCurrentRotation ? psyqo::Vec3::fromRaw(camera.rotation.at(2, 0), camera.rotation.at(2, 1),
                                                                    camera.rotation.at(2, 2))
                                             : viewDirection(pitch, yaw);
    auto back = [this](Fixed component) {
        // The distance is scaled by the direction component; for example, distance 1000 with a
        // component of 4096 gives 1000. The camera therefore sits behind the target, against the
        // view direction.
        return Fixed::fromRaw(int32_t(int64_t(followCamera.distance) * component.raw() / 4096));
    };
    return target - psyqo::Vec3{back(d.x), back(d.y), back(d.z)};
}
