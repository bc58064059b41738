// "pose_enter": Triangle in photo mode turns the player to the camera for a
// pose, with the sparkle ring around her.
#include <game/Game.h>

#include <game/camera/FreeCamera.h>
#include <game/camera/PoseLook.h>
#include <pc/input/PadManager.h>
#include <engine/level/GameplayScene.h>
#include <game/actions/ActionListBuilder.h>
#include <game/overlays/SparkleRingDraw.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>

namespace {

constexpr int32_t kPlayerPoseBlend = 246;
constexpr int32_t kToriPoseBlend = 205;

const StringHash kPoseList = "pose_enter";
const StringHash kPoseCompanion = "Tori";
// The level whose id matches this hash is the only one where Tori joins the pose.
const uint32_t kSnowWorld = hashName("korum_sw");

}  // namespace

void Game::playPoseCutscene() {
    playSFX(SoundHandle(sounds.cursor_move), 0, kFullVolume, false);
    // A pose already under way is stopped, so pressing again restarts it rather than running two
    // lists.
    if (isActionListPlaying(kPoseList)) stopActionList(kPoseList);
    // Read once while the list is built: the clips chosen below keep to it even if the player
    // stands up during the pose.
    const bool seated = player.seated;
    actions::ActionListBuilder builder(*this, kPoseList);
    // The head's look-at is turned off while she turns; the peace hand is hidden only on the plain
    // model.
    builder.doFunc([this] {
        player.lookAtActive = 0;
        player.lookAtEnabled = 0;
        if (playerModel.hash == kPlayerPlainModel.hash) player.showPart(kHandPeacePart, false);
    });
    builder.setAnim(player, seated ? kWalkChairAnimation : kWalkAnimation);
    // The direction to the camera is fixed when the list is built; a camera moved during the turn
    // does not retarget it.
    const Angle toCamera = fixedAtan2(camera.position.x.raw() - player.position.x.raw(),
                                      camera.position.z.raw() - player.position.z.raw()) >>
                           5;
    builder.rotateTowards(player, toCamera, kPoseTurnSpeed);
    builder.setAnim(player, seated ? kSitChairAnimation : kIdleAnimation);
    builder.doFunc([this] {
        if (playerModel.hash == kPlayerPlainModel.hash) {
            player.animator.setAnimationBlend(kCameraPoseAnimation, kPlayerPoseBlend);
            player.showPart(kHandPeacePart, true);
        }
        // Once she faces the camera, the head is aimed at it and the sparkle ring is placed by her
        // screen height.
        lookAtCameraForPose(player, camera);
        playSFX(SoundHandle(sounds.transform), 0, kFullVolume, false);
        sparkleRing.visible = true;
        measureScreenHeight(sparkleRing, camera, player.position, kSparkleRingHeight);
        if (level.id.hash == kSnowWorld) {
            // Tori poses along when her animations hold the pose.
            Animator& tori = GameplayScene::getNPC(characters, kPoseCompanion.hash, kPoseCompanion.text).animator;
            if (tori.has(kCameraPoseAnimation)) tori.setAnimationBlend(kCameraPoseAnimation, kToriPoseBlend);
        }
    });
    // The ring stays up for 6144 in 4.12, that is 1.5 units, then hides.
    builder.delay(Fixed::fromRaw(6144));
    builder.doFunc([this] { sparkleRing.visible = false; });
    playActionList(builder.takeList());
}

void Game::processFreeCameraInput(Fixed dt) {
    moveFreeCamera(camera, FreeCameraPad::read(), dt);
    // The free camera moves every frame first; a pose needs a fresh Triangle press while photo
    // mode is on.
    if (!PadManager::wasButtonPressed(PadManager::Triangle) || !photoMode.active) return;
    // While headTurnedOnWake is set, Triangle plays only the refusal sound.
    if (headTurnedOnWake) {
        playRefuseSound();
        return;
    }
    playPoseCutscene();
}
