// The kalimba scene the TV opens in a dream. "kalimba_enter": the kalimba
// music swells while the room fades into the kalimba screen. "kalimba_exit":
// the music sinks back, the room returns with the player before the TV, and
// the TV then switches off.
#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <pc/Audio/SoundEffectVoices.h>

namespace {

const StringHash kEnterList = "kalimba_enter";
const StringHash kExitList = "kalimba_exit";

// The music's volume in the room and on the kalimba screen.
constexpr uint16_t kRoomVolume = 5461;
constexpr uint16_t kScreenVolume = 16383;
constexpr int32_t kSwellTime = 4096;
constexpr int32_t kFadeOutTime = 4096;
constexpr int32_t kFadeInTime = 2048;
constexpr int32_t kSinkTime = 2048;
constexpr int32_t kTVOffDelay = 10240;

// Where the room comes back: the player before the TV, the camera behind her.
const psyqo::Vec3 kPlayerBeforeTV = psyqo::Vec3::fromRaw(-968, 0, -37587);
constexpr Angle kPlayerYaw = -655;
const CameraTransform kCameraBeforeTV{psyqo::Vec3::fromRaw(-1174, 839, -36279), {102, 972}};

}  // namespace

void Game::playKalimbaEnterCutscene() {
    actions::ActionListBuilder builder(*this, kEnterList);
    builder.doFunc([this] {
        setVoiceFade(kalimba.voice, true, kRoomVolume, kScreenVolume, kSwellTime);
        playerControl = false;
    });
    builder.screenFadeOut(Fixed::fromRaw(kFadeOutTime));
    builder.doFunc([this] { gameState = GameState::Kalimba; });
    builder.screenFadeIn(Fixed::fromRaw(kFadeInTime));
    playActionList(builder.takeList());
}

void Game::playKalimbaExitCutscene() {
    actions::ActionListBuilder builder(*this, kExitList);
    builder.doFunc([this] { setVoiceFade(kalimba.voice, false, kRoomVolume, kScreenVolume, kSinkTime); });
    builder.screenFadeOut(Fixed::fromRaw(kFadeOutTime));
    builder.doFunc([this] {
        gameState = GameState::Gameplay;
        player.position = kPlayerBeforeTV;
        player.yaw = kPlayerYaw;
        camera.setPose(kCameraBeforeTV);
        followCamera.yaw = kCameraBeforeTV.rotation[1];
        followCamera.active = true;
    });
    builder.screenFadeIn(Fixed::fromRaw(kFadeInTime));
    builder.delay(Fixed::fromRaw(kTVOffDelay));
    builder.doFunc([this] {
        // The TV's cutscene gives control back; outside the house (a
        // debugging jump) there is no TV, and control comes back here.
        if (SefaHouseLevelScript* house = SefaHouseLevelScript::of(*this))
            house->playTurnTVCutscene(false);
        else
            playerControl = true;
    });
    playActionList(builder.takeList());
}
