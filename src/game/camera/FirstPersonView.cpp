// First-person view, switched with R2: the camera glides into the player's
// head (or back out behind it) while the view widens or narrows.
#include <game/Game.h>

#include "CameraMatrix.h"

#include <game/actions/ActionListBuilder.h>
#include <game/render/ScreenPackets.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gte/Gte.h>
#include <game/camera/FirstPerson.h>

namespace {

// The glide's length in 4.12: 1843/4096, a little under half a unit (about 0.45).
const Fixed kGlideTime = Fixed::fromRaw(1843);

CameraTransform transformOf(const psyqo::Vec3& position, Angle pitch, Angle yaw) {
    CameraTransform t;
    t.position = position;
    t.rotation[0] = pitch;
    t.rotation[1] = yaw;
    return t;
}


}  // namespace

void Game::setFPSMode(bool on) {
    firstPersonActive = on;
    player.goToIdle();
    if (on) {
        playSFX(SoundHandle(sounds.cursor_select), 0, kFullVolume, false);
        // Kept for the way back when no follow camera steers; the return restores exactly this
        // pose.
        firstPersonReturnPose = {camera.position, camera.pitch, camera.yaw};
        // Taken before pitch and yaw are overwritten just below, so the glide starts from where
        // the camera really stood.
        const CameraTransform from = transformOf(camera.position, camera.pitch, camera.yaw);
        camera.pitch = 0;
        camera.yaw = wrapAngle(player.yaw);
        const psyqo::Vec3 eye =
            cameraPositionFor(player.position + psyqo::Vec3::fromRaw(0, kFirstPersonEyeTarget, 0), 0, player.yaw,
                              false);
        // Without the follow camera the camera jumps straight to the eye, with no glide and no
        // change to the GTE's H.
        if (!followCamera.active) {
            camera.position = eye;
            return;
        }
        // An earlier glide under the same name is stopped first, so only one list moves the
        // camera.
        if (isActionListPlaying(kFirstPersonMoveList)) stopActionList(kFirstPersonMoveList);
        actions::ActionListBuilder builder(*this, kFirstPersonMoveList);
        builder.doFunc([this] { playerControl = false; });
        builder.setCamera(from);
        builder.parallelBegin();
        builder.moveCamera(transformOf(eye, 0, player.yaw), kGlideTime);
        // t runs from 0 to 4096 in 4.12, so 20·t rounds to 0..20 whole units and H narrows from
        // 250 to 230, for example 240 at t = 2048.
        builder.lerp([](Fixed t) { gte.H = uint16_t(250 - screen::nearestWhole(int64_t(20) * t.raw())); }, kGlideTime);
        builder.parallelEnd();
        builder.doFunc([this] { playerControl = true; });
        playActionList(builder.takeList());
        return;
    }

    // Leaving turns the player to where the camera looked and clears her head look-at, so the head
    // does not keep a first-person aim.
    player.yaw = wrapAngle(camera.yaw);
    player.lookAtFixed = 0;
    player.headYaw = 0;
    player.headPitch = 0;
    player.lookAtRotation = Quaternion{};
    playSFX(SoundHandle(sounds.menu_close), 0, kFullVolume, false);
    if (!followCamera.active) {
        camera.position = firstPersonReturnPose.position;
        camera.pitch = firstPersonReturnPose.pitch;
        camera.yaw = firstPersonReturnPose.yaw;
        return;
    }
    // The follow camera's held angles are set to the same values as the camera, so once the glide
    // ends the follow camera has nothing left to ease.
    camera.pitch = followCamera.defaultPitch;
    followCamera.pitch = wrapAngle(followCamera.defaultPitch);
    camera.yaw = player.yaw;
    followCamera.yaw = wrapAngle(player.yaw);
    if (isActionListPlaying(kFirstPersonMoveList)) stopActionList(kFirstPersonMoveList);
    const psyqo::Vec3 goal = cameraPositionFor(player.position + followCamera.offset, camera.pitch, camera.yaw, false);
    actions::ActionListBuilder builder(*this, kFirstPersonMoveList);
    builder.doFunc([this] { playerControl = false; });
    // Pitch and yaw were already changed above, so the angles jump at the start and only the
    // position glides.
    builder.setCamera(transformOf(camera.position, camera.pitch, camera.yaw));
    builder.parallelBegin();
    builder.moveCamera(transformOf(goal, camera.pitch, camera.yaw), kGlideTime);
    // The reverse of the entry: H widens back from 230 to 250 over the same time.
    builder.lerp([](Fixed t) { gte.H = uint16_t(230 + screen::nearestWhole(int64_t(20) * t.raw())); }, kGlideTime);
    builder.parallelEnd();
    builder.doFunc([this] { playerControl = true; });
    playActionList(builder.takeList());
}
