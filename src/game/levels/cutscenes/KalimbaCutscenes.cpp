// The kalimba scene the TV opens in a dream. "kalimba_enter": the kalimba
// music swells while the room fades into the kalimba screen. "kalimba_exit":
// the music sinks back, the room returns with the player before the TV, and
// the TV then switches off.
#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <pc/Audio/SoundEffectVoices.h>

namespace {

const StringHash kEnterList = "kalimba_enter";

// The music's volume in the room and on the kalimba screen.
constexpr uint16_t kRoomVolume = 5461;
constexpr uint16_t kScreenVolume = 16383;
constexpr int32_t kSwellTime = 4096;
constexpr int32_t kFadeOutTime = 4096;
constexpr int32_t kFadeInTime = 2048;

}  // namespace

void Game::playKalimbaEnterCutscene() {
    actions::ActionListBuilder builder(*this, kEnterList);
    builder.doFunc([this] {
        setVoiceFade(kalimbaVoice, true, kRoomVolume, kScreenVolume, kSwellTime);
        playerControl = false;
    });
    builder.screenFadeOut(Fixed::fromRaw(kFadeOutTime));
    builder.doFunc([this] { gameState = GameState::Kalimba; });
    builder.screenFadeIn(Fixed::fromRaw(kFadeInTime));
    playActionList(builder.takeList());
}
