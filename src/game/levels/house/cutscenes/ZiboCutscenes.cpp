// Sitting down at the console and getting up from it. "zibo_cutscene" walks
// the player to the TV and switches it on when it is off, sits them on the
// floor with the gamepad, starts the console and flies the camera into the
// TV while the title music rises, then hands over to the mini-game. The end
// list of the same name backs out of the TV, puts the gamepad down, stops the
// mini-game's music and gives control back.
#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <game/levels/house/HouseObjects.h>

#include <pc/Audio/SoundEffectVoices.h>
#include <game/levels/cutscenes/CutsceneCamera.h>

#include <cstdio>
#include <stdexcept>

namespace {

using actions::FinalAngle;

const StringHash kListName = "zibo_cutscene";
const StringHash kTvCamera = "TV";
const StringHash kHidePoint = "HideSefaBed";
const StringHash kGamepad = "Gamepad";
const StringHash kGlowVolume = "TVGlowVolume";

// The TV light as the set is switched on: size 1.0 and its colour word.
constexpr Fixed kTvLightSize = Fixed::fromRaw(4096);
constexpr uint32_t kTvLightColour = 32768;
// Where the player sits in front of the console, and the end list's last
// camera pose and follow yaw.
const psyqo::Vec3 kSeat = psyqo::Vec3::fromRaw(-1022, 0, -37173);
constexpr Angle kSeatYaw = -870;
constexpr Angle kStandUpYaw = 860;
// The title music rises to three quarters as the camera reaches the TV.
constexpr int32_t kTitleRise = 3;
constexpr uint16_t kMusicUnderVolume = 4095;
// "SitStart" backwards at 0.8 speed: standing up.
constexpr int32_t kStandUpFromConsoleSpeed = -3277;
constexpr int32_t kNormalSpeed = 4096;
constexpr int32_t kSitBlend = 61;
constexpr int32_t kGamepadBlend = 41;

Fixed seconds(int32_t raw) { return Fixed::fromRaw(raw); }

const CameraTransform& levelCamera(Level& level, StringHash tag) {
    for (const LevelCamera& camera : level.cameras)
        if (camera.tag.hash == tag.hash) return camera.transform;
    char message[96];
    std::snprintf(message, sizeof message, "getCameraByTag: not found: %s(%d)", tag.text ? tag.text : "???",
                  int32_t(tag.hash));
    throw std::runtime_error(message);
}

void setTvLight(Level& level) {
    Light& light = level.getLightByTag(kTvLight.hash, kTvLight.text);
    light.size = kTvLightSize;
    light.color = kTvLightColour;
}

// The TV belongs to the house script; anywhere else (a cutscene started from
// the debug menu) there is no TV to work.
template <class F>
void withTv(Game& game, F&& f) {
    if (SefaHouseLevelScript* house = SefaHouseLevelScript::of(game)) f(*house);
}

}  // namespace

void Game::playZiboStartCutscene() {
    actions::ActionListBuilder builder(*this, kListName);
    const CameraTransform tvCamera = levelCamera(level, kTvCamera);
    const SefaHouseLevelScript* house = SefaHouseLevelScript::of(*this);
    const bool tvWasOff = !house || !house->tvOn;

    builder.doFunc([this] {
        setProjectionDistance(kCutsceneProjection);
        player.goToIdle();
        playerControl = false;
        player.running = 0;
        collisionEnabled = false;
        followCamera.active = false;
    });
    if (tvWasOff) {
        builder.setCamera(cutsceneCamera(-682, 482, -38082, 41, -348));
        builder.doFunc([this] {
            player.position = psyqo::Vec3::fromRaw(-1052, 0, -37449);
            player.yaw = -809;
            player.walkSpeed = Fixed::fromRaw(player.walkSpeed.raw() * 2048 / 4096);
        });
        builder.goTo(player, psyqo::Vec3::fromRaw(-1208, 0, -37596), FinalAngle::fromRaw(-819));
        builder.setAnimAndWaitBlend(player, "TurnTV", kSitBlend);
        builder.delay(seconds(1024));
        builder.doFunc([this] {
            player.walkSpeed = Fixed::fromRaw(player.walkSpeed.raw() * 8192 / 4096);
            playWithReverb(houseSounds.tv_on, 0, 4095);
            const StringHash idle = "Idle";
            player.animator.setAnimationBlend(idle.hash, idle.text, kSitBlend, 0);
            setTvLight(level);
        });
        builder.delay(seconds(2048));
        builder.lerp([this](Fixed t) { withTv(*this, [t](SefaHouseLevelScript& tv) { tv.setTVBrightness(t); }); },
                     seconds(6144));
        builder.delay(seconds(1024));
    }
    builder.setCamera(cutsceneCamera(-2346, 219, -37902, -54, 2398));
    builder.doFunc([this] {
        player.position = kSeat;
        player.yaw = kSeatYaw;
        playWithReverb(sounds.go_to_bed, 0, 3071);
    });
    builder.setAnimAndWait(player, "SitStart");
    builder.doFunc([this] {
        gamepadRestPosition = level.getObjectByTag(kGamepad.hash, kGamepad.text).position;
        holdingGamepad = true;
        playWithReverb(sounds.step_carpet, 4915, 1791);
    });
    builder.setAnimAndWaitBlend(player, "SitZiboIdle", kGamepadBlend);
    builder.delay(seconds(2048));
    builder.doFunc([this] {
        playWithReverb(houseSounds.zibo_console, 0, kFullVolume);
        // The picture goes dark while the console starts.
        withTv(*this, [](SefaHouseLevelScript& tv) { tv.turnTVOff(); });
    });
    builder.lerp(
        [this](Fixed t) { withTv(*this, [t](SefaHouseLevelScript& tv) { tv.setTVBrightness(Fixed::one() - t); }); },
        seconds(2048));
    builder.delay(seconds(2048));
    builder.doFunc([this] { playWithReverb(sounds.instr, 3277, 4095); });
    builder.delay(seconds(4096));
    builder.doFunc([this] { ziboScreen.titleVoice = playWithReverb(ziboScreen.sounds.title, 0, 4095); });
    builder.delay(seconds(4096));
    builder.setCamera(cutsceneCamera(-205, 584, -37127, 72, -676));
    builder.doFunc([this] {
        withTv(*this, [](SefaHouseLevelScript& tv) {
            tv.setTVBrightness(seconds(2048));
            tv.setTVImage(0);
        });
        level.hideObject(kGlowVolume.hash, kGlowVolume.text);
    });
    builder.parallelBegin();
    builder.lerp(
        [this](Fixed t) {
            if (ziboScreen.titleVoice != -1) setVoiceVolume(ziboScreen.titleVoice, uint16_t(kTitleRise * t.raw()));
        },
        seconds(6144));
    builder.moveCamera(tvCamera, seconds(6144));
    builder.parallelEnd();
    builder.doFunc([this] {
        player.position = level.getPointByTag(kHidePoint.hash, kHidePoint.text).position;
        withTv(*this, [](SefaHouseLevelScript& tv) { tv.setTVBrightness(Fixed()); });
        gameState = GameState::ZiboGame;
        ziboScreen.prepareForVisit();
        followCamera.active = false;
    });
    playActionList(builder.takeList());
}

void Game::playZiboEndCutscene() {
    actions::ActionListBuilder builder(*this, kListName);
    builder.doFunc([this] {
        player.position = kSeat;
        player.yaw = kSeatYaw;
        withTv(*this, [](SefaHouseLevelScript& tv) { tv.setTVBrightness(Fixed::one()); });
        setTvLight(level);
        for (const int32_t* voice : ziboScreen.musicVoices())
            if (*voice != -1) setVoiceVolume(*voice, kMusicUnderVolume);
        playerControl = false;
    });
    builder.setCamera(cutsceneCamera(-2473, 176, -37728, -41, 440));
    builder.delay(seconds(4096));
    builder.setAnimAndWaitBlend(player, "SitIdle", kSitBlend);
    builder.doFunc([this] {
        holdingGamepad = false;
        StaticObject& gamepad = level.getObjectByTag(kGamepad.hash, kGamepad.text);
        gamepad.position = gamepadRestPosition;
        gamepad.updateWorldBounds();
        playWithReverb(sounds.step_carpet, 4915, 1791);
    });
    builder.delay(seconds(4096));
    builder.doFunc([this] {
        ziboScreen.stopMusic();
        withTv(*this, [](SefaHouseLevelScript& tv) {
            tv.setTVImage(2);
            tv.setTVBrightness(Fixed::one());
        });
        playWithReverb(houseSounds.zibo_console, 0, kFullVolume);
    });
    builder.doFunc([this] {
        const StringHash sitStart = "SitStart";
        player.animator.setAnimation(sitStart.hash, sitStart.text, kStandUpFromConsoleSpeed, 0);
    });
    builder.delay(seconds(5120));
    builder.doFunc([this] { playWithReverb(sounds.go_to_bed, 0, 3071); });
    builder.delay(seconds(3072));
    builder.moveCamera(cutsceneCamera(-1644, 839, -36004, 92, kStandUpYaw), seconds(8192));
    builder.doFunc([this] {
        const StringHash idle = "Idle";
        player.animator.setAnimation(idle.hash, idle.text, kNormalSpeed, 0);
        gameState = GameState::Gameplay;
        playerControl = true;
        followCamera.active = true;
        collisionEnabled = true;
        followCamera.yaw = kStandUpYaw;
    });
    playActionList(builder.takeList());
}
