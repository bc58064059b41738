// "final_cutscene": once both eggs are laid, the player turns to the camera,
// strikes the pose with the peace sign under the sparkle ring while the
// kalimba plays, and the end-of-demo notice waits for her; then she is
// herself again and the music fades.
#include <game/Game.h>

#include "SparkleRingSteps.h"

#include <engine/core/StringTable.h>
#include <game/actions/ActionListBuilder.h>
#include <game/camera/PoseLook.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>
#include <game/levels/cutscenes/NotificationCutscene.h>

namespace {

// The list name also lets other code ask whether this cutscene is playing.
const StringHash kFinalList = "final_cutscene";
const StringHash kCompletedText = "COMPLETED_THE_DEMO";

// These are the blend values given to setAnimationBlend: into the pose, then half as much back to
// idle.
constexpr int32_t kPoseBlend = 246;
constexpr int32_t kPoseEndIdleBlend = 123;
// The kalimba fades in and later out with the same top volume and time.
constexpr uint16_t kMusicTop = 8191;
constexpr int32_t kKalimbaFadeIn = 8192;

// Turns the peace-sign hand part on when the pose starts and off when it ends.
void showHandPeace(CharacterObject& player, bool shown) {
    player.getPart(kHandPeacePart.hash, kHandPeacePart.text).enabled = shown;
}

}  // namespace

void Game::playFinalCutsceneKV() {
    // This is set as soon as the list is built, before any of its steps run.
    finalCutscenePlayed = true;
    // The yaw toward the camera comes from the x and z gaps only, taken once at build time. The
    // 16-bit atan2 result shifted down by 5 is at most 2047.
    const Angle toCamera = Angle(uint16_t(fixedAtan2(camera.position.x.raw() - player.position.x.raw(),
                                                     camera.position.z.raw() - player.position.z.raw())) >>
                                 5);

    actions::ActionListBuilder builder(*this, kFinalList);
    // Her control and head-tracking stay off from here until the last step.
    builder.doFunc([this] {
        player.goToIdle();
        playerControl = false;
        player.lookAtActive = 0;
        player.lookAtEnabled = 0;
    });
    // She walks in place while she turns, then stands idle.
    builder.setAnim(player, kWalkAnimation);
    builder.rotateTowards(player, toCamera, kPoseTurnSpeed);
    builder.setAnim(player, kIdleAnimation);
    // Half a second in 4.12, before the pose.
    builder.delay(Fixed::fromRaw(2048));
    builder.doFunc([this] {
        player.animator.setAnimationBlend(kCameraPoseAnimation, kPoseBlend);
        showHandPeace(player, true);
        lookAtCameraForPose(player, camera);
        playSFX(SoundHandle(sounds.transform), 0, kFullVolume, false);
        startSparkleRing(*this);
        kalimba.voice = playSFX(SoundHandle(houseSounds.kalimba), 0, kFullVolume, true);
        setVoiceFade(kalimba.voice, true, 0, kMusicTop, kKalimbaFadeIn);
    });
    // The pose holds for one and a half seconds before the notice appears.
    builder.delay(Fixed::fromRaw(6144));
    builder.doFunc([this] { playNotificationCutscene(getString(kCompletedText)); });
    builder.delay(Fixed::fromRaw(2048));
    // This holds the list until the notice's own list has ended, which happens once Cross confirms
    // it.
    builder.waitWhile([](Fixed) { return isActionListPlaying(kNotificationList); });
    builder.doFunc([this] {
        // The notice's last step gave control back, so this takes it away again until the final
        // step.
        playerControl = false;
        player.animator.setAnimationBlend(kIdleAnimation, kPoseEndIdleBlend);
        player.lookAtActive = 0;
        player.lookAtEnabled = 0;
        showHandPeace(player, false);
    });
    builder.delay(Fixed::fromRaw(2048));
    builder.doFunc([this] {
        playerControl = true;
        setVoiceFade(kalimba.voice, false, 0, kMusicTop, kKalimbaFadeIn);
        // A voice of -1 marks that the kalimba is no longer playing.
        kalimba.voice = -1;
    });
    playActionList(builder.takeList());
}
