// The sleep cycle: going to bed (awake: the countdown, the picture shrinking
// away and the dream beginning on the dream house's balcony; in a dream: lying
// in bed until Cross), getting out of bed, and pinching the cheek (awake a
// wince; in a dream the way back to the real bed, from whatever world).
#include <game/Game.h>

#include <engine/core/Random.h>
#include <game/actions/ActionListBuilder.h>
#include <game/levels/house/RoomAmbience.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>
#include <game/levels/house/HouseObjects.h>
#include <game/levels/cutscenes/CutsceneCamera.h>
#include <game/levels/house/cutscenes/DreamFade.h>

#include <cstdlib>

namespace {

const StringHash kGoToBedList = "go_to_bed_cutscene";
const StringHash kGetOutOfBedList = "get_out_of_bed_cutscene";
const StringHash kPinchCheekList = "pinch_cheek";

const StringHash kHouse = "korum";
const StringHash kWakeUpSpawn = "WakeUp";

const StringHash kStartBedCutscene = "StartBedCutscene";
const StringHash kGoToBed = "GoToBed";
const StringHash kHideSefaBed = "HideSefaBed";
const StringHash kBalconySleep = "BalconySleep";
const StringHash kGetOutOfBedStart = "GetOutOfBedStart";
const StringHash kGetOutOfBedEnd = "GetOutOfBedEnd";

const StringHash kBlanketNormal = "BlanketNormal";
const StringHash kBlanketWithSefa = "BlanketWithSefa";
// The bedroom's zone: waking, the room takes the look it has when entered.
const StringHash kBedroomZone = "SceneBedroom";

const StringHash kPinchCheek = "PinchCheek";
const StringHash kChairPinchCheek = "ChairPinchCheek";

constexpr uint16_t kLieDownVolume = 4095;
constexpr uint16_t kGetUpVolume = 2815;

// The view of the bed the walk ends in, from "StartBedCutscene".
const psyqo::Vec3 kBedsideViewOffset = psyqo::Vec3::fromRaw(-434, 295, 650);
constexpr Angle kBedsideViewPitch = 2;
constexpr Angle kBedsideViewYaw = 808;
// The view of the player getting up, from "StartBedCutscene".
const psyqo::Vec3 kGetUpViewOffset = psyqo::Vec3::fromRaw(0, 839, 1373);
// The dream's first views, on the balcony.
const CameraTransform kBalconyView{psyqo::Vec3::fromRaw(36220, 1859, 3398), {138, 1024}};
const CameraTransform kBalconyGlide{psyqo::Vec3::fromRaw(36269, 839, 2271), {102, 1024}};
constexpr Fixed kBalconyGlideTime = Fixed::fromRaw(5120);
constexpr Angle kFollowPitchView = 102;
constexpr Angle kFacingAway = 1024;

// Lying down slows the walk to the bed by 2.5; getting up halves it.
constexpr int32_t kBedWalkDivisor = 10240;
constexpr int32_t kHalvingDivisor = 8192;

// The countdown: each digit lit half a second, then dark half a second.
constexpr Fixed kCountdownBeat = Fixed::fromRaw(2048);
constexpr int32_t kCountdownFrom = 3;

constexpr Fixed kPinchTurnSpeed = Fixed::fromRaw(6144);
constexpr Fixed kPinchHold = Fixed::fromRaw(6144);
constexpr Fixed kPinchAfterSound = Fixed::fromRaw(2048);
constexpr int32_t kPinchIdleBlend = 205;
constexpr Fixed kBlackBeforeWaking = Fixed::fromRaw(4096);

// The head turned on waking: the fourth wake-up of a run and every 64th
// after it, otherwise one chance in 64.
constexpr uint32_t kHeadTurnPeriod = 64;
constexpr uint32_t kHeadTurnWake = 3;
constexpr uint32_t kHeadTurnChance = 0x1FFFFFF;
constexpr Angle kWakeHeadTurnPitch = -205;
constexpr Angle kHeadTurnYaw = 512;

// speed x 4096 / divisor, truncated toward zero, sign kept.
Fixed slowed(Fixed speed, int32_t divisor) {
    const int64_t magnitude = std::llabs(int64_t(speed.raw())) * 4096 / divisor;
    return Fixed::fromRaw(int32_t(speed.raw() < 0 ? -magnitude : magnitude));
}

CameraTransform bedsideView(const psyqo::Vec3& start) {
    return {start + kBedsideViewOffset, {kBedsideViewPitch, kBedsideViewYaw}};
}

void showObject(Level& level, const StringHash& tag, bool shown) {
    if (shown)
        level.showObject(tag.hash, tag.text);
    else
        level.hideObject(tag.hash, tag.text);
}

// The bed with the sleeper in it, or made and empty.
void showSleeper(Level& level, bool sleeping) {
    showObject(level, kBlanketNormal, !sleeping);
    showObject(level, kBlanketWithSefa, sleeping);
}

// The house as it looks awake: the TV off on its day picture, the console
// back. A level other than the house (the debug menu can take the player
// anywhere mid-scene) keeps its own look.
void showAwakeLook(Game& game) {
    SefaHouseLevelScript* house = SefaHouseLevelScript::of(game);
    if (!house) return;
    house->turnTVOff();
    house->setTVImage(2);
    for (const StringHash& part : kConsoleParts) showObject(game.level, part, true);
}

// Shared first step: the player stops and the camera is the cutscene's.
void bedtimeBegin(Game& game) {
    game.setProjectionDistance(kCutsceneProjection);
    game.player.goToIdle();
    game.playerControl = false;
    game.followCamera.active = false;
}

void appendCountdown(actions::ActionListBuilder& builder, Game* g) {
    for (int32_t value = kCountdownFrom; value >= 0; --value) {
        builder.doFunc([g, value] {
            g->bedCountdown.active = true;
            g->bedCountdown.visible = true;
            g->bedCountdown.value = value;
            g->canGetOutOfBed = false;
            // The player can walk again once the dream takes over.
            if (value == 0) g->collisionEnabled = true;
        });
        builder.delay(kCountdownBeat);
        if (value == 0) break;
        builder.doFunc([g] { g->bedCountdown.visible = false; });
        builder.delay(kCountdownBeat);
    }
}

// The dream begins in the same house: the bed made again, the house's dream
// look.
void beginDream(Game& game) {
    game.gameState = GameState::Gameplay;
    game.isDreaming = true;
    showSleeper(game.level, false);
    if (SefaHouseLevelScript* house = SefaHouseLevelScript::of(game)) house->showDreamLook();
}

// Back in the real bed: the bedroom as it is awake, the player hidden in the
// bed with the camera on it, and the dream's effects gone.
void wakeUp(Game& game) {
    game.skipFadeInWait = false;
    showSleeper(game.level, true);
    game.collisionEnabled = false;
    game.followCamera.active = false;
    game.screenFade.level = 0;
    // Looked up now: a pinch started in another world builds its list there.
    const LevelPoint start = game.level.getPointByTag(kStartBedCutscene.hash, kStartBedCutscene.text);
    game.camera.setPose(bedsideView(start.position));
    game.player.position = game.level.getPointByTag(kHideSefaBed.hash, kHideSefaBed.text).position;
    game.player.animator.setAnimation(kIdleAnimation.hash, kIdleAnimation.text, Animator::kNormalSpeed, 0);

    if (SefaHouseLevelScript::of(game)) {
        // The seat may have been turned by a ride in the dream: its rotation
        // is rebuilt with the yaw, or it would be drawn as the ride left it.
        StaticObject& seat = game.level.getObjectByTag(kChairTop.hash, kChairTop.text);
        seat.yaw = 0;
        Matrix33::fromAngles(seat.rotation, seat.yaw, seat.pitch);
        for (const StringHash& part : kChairParts) showObject(game.level, part, true);
        applyRoomAmbience(game, kBedroomZone);
        showAwakeLook(game);
    }

    const uint32_t wakes = game.wakeCount++;
    nextRandom();
    if (wakes % kHeadTurnPeriod == kHeadTurnWake || randomState <= kHeadTurnChance) {
        game.headTurnedOnWake = true;
        game.player.lookAtRotation = Quaternion::fromAngles(kWakeHeadTurnPitch, kHeadTurnYaw);
        game.player.lookAtActive = 1;
    }
    if (game.dreamVoice != -1) {
        stopVoice(game.dreamVoice);
        game.dreamVoice = -1;
    }
    game.isDreaming = false;
    game.player.seated = 0;
    // The effect worn in the dream comes off first: leaving the snowman form
    // doubles the speed, which must not land on the speed set here.
    game.onItemUnequipped(game.equippedItem, false);
    game.player.walkSpeed = Game::kPlayerWalkSpeed;
    game.snowEmitter.enabled = false;
}

}  // namespace

void Game::playGoToBedCutscene() {
    // Riding the chair there is no lying down.
    if (player.seated) return;
    Game* g = this;
    const bool dreaming = isDreaming;
    // The speed is given back exactly once the player lies down: slowing by
    // 2.5 and speeding up again would lose a unit or two to truncation.
    const Fixed walkSpeed = player.walkSpeed;
    const psyqo::Vec3 start = level.getPointByTag(kStartBedCutscene.hash, kStartBedCutscene.text).position;

    actions::ActionListBuilder builder(*this, kGoToBedList);
    builder.doFunc([g] {
        bedtimeBegin(*g);
        g->collisionEnabled = false;
        g->canGetOutOfBed = false;
    });
    builder.doFunc([g] { g->player.walkSpeed = slowed(g->player.walkSpeed, kBedWalkDivisor); });
    builder.parallelBegin();
    builder.goToPoint(player, kStartBedCutscene);
    builder.moveCamera(bedsideView(start), Fixed::fromInt(1));
    builder.parallelEnd();
    builder.goToPoint(player, kGoToBed);
    builder.doFunc([g, walkSpeed] {
        playSFX(SoundHandle(g->sounds.go_to_bed), 0, kLieDownVolume, true);
        g->player.walkSpeed = walkSpeed;
        showSleeper(g->level, true);
    });
    builder.teleportToPoint(player, kHideSefaBed);

    if (dreaming) {
        // A bed in a dream: the player lies there until Cross gets them up.
        builder.doFunc([g] { g->canGetOutOfBed = true; });
        builder.waitWhile([](Fixed) { return true; });
        playActionList(builder.takeList());
        return;
    }

    if (headTurnedOnWake) {
        builder.doFunc([g] {
            g->player.lookAtActive = 0;
            g->player.animator.poseDirty = 1;
            g->headTurnedOnWake = false;
        });
    }
    appendCountdown(builder, g);
    builder.doFunc([g] {
        g->bedCountdown.visible = false;
        g->bedCountdown.active = false;
        g->startCaptureEffect(true);
        g->psxGpu.syncAfterDraw = true;
    });
    builder.waitWhile([g](Fixed) { return g->capture.step != g->capture.maxSteps; });
    builder.doFunc([g] { beginDream(*g); });
    builder.teleportToPoint(player, kBalconySleep);
    builder.setCamera(kBalconyView);
    builder.doFunc([g] {
        // The trigger state catches up with the new place before anything
        // can react to it.
        if (g->collisionEnabled && g->levelScript) g->processTriggers();
        g->startCaptureEffect(false);
    });
    builder.waitWhile([g](Fixed) { return g->capture.step != 0; });
    builder.doFunc([g] {
        g->psxGpu.syncAfterDraw = false;
        g->dreamVoice = playSFX(SoundHandle(g->sounds.dream), 0, kFullVolume, true);
        setVoiceFade(g->dreamVoice, true, 0, kFullVolume, kDreamFadeTime);
    });
    builder.delay(kCountdownBeat);
    builder.moveCamera(kBalconyGlide, kBalconyGlideTime);
    builder.doFunc([g] {
        g->followCamera.yaw = kFacingAway;
        g->followCamera.active = true;
        g->collisionEnabled = true;
        g->playerControl = true;
    });
    playActionList(builder.takeList());
}

void Game::playGetOutOfBedCutscene() {
    Game* g = this;
    const psyqo::Vec3 start = level.getPointByTag(kStartBedCutscene.hash, kStartBedCutscene.text).position;
    const LevelPoint end = level.getPointByTag(kGetOutOfBedEnd.hash, kGetOutOfBedEnd.text);

    actions::ActionListBuilder builder(*this, kGetOutOfBedList);
    builder.doFunc([g] {
        g->setProjectionDistance(kCutsceneProjection);
        showSleeper(g->level, false);
        g->player.walkSpeed = slowed(g->player.walkSpeed, kHalvingDivisor);
    });
    builder.teleportToPoint(player, kGetOutOfBedStart);
    builder.doFunc([g] { playSFX(SoundHandle(g->sounds.go_to_bed), 0, kGetUpVolume, true); });
    builder.parallelBegin();
    builder.moveCamera({start + kGetUpViewOffset, {kFollowPitchView, kFacingAway}}, Fixed::fromInt(1));
    builder.goTo(player, end.position, actions::FinalAngle::fromRaw(end.angle));
    builder.parallelEnd();
    builder.doFunc([g] {
        g->player.walkSpeed = g->walkSpeedInForm();
        g->followCamera.yaw = kFacingAway;
        g->followCamera.active = true;
        g->collisionEnabled = true;
        g->playerControl = true;
    });
    playActionList(builder.takeList());
}

void Game::playerPinchCheekCutscene() {
    Game* g = this;
    const bool seated = player.seated != 0;
    const bool dreaming = isDreaming;
    // The player turns to face the camera.
    const Angle towardCamera = wrapAngle(camera.yaw) - 1024;

    actions::ActionListBuilder builder(*this, kPinchCheekList);
    builder.doFunc([g] { bedtimeBegin(*g); });
    builder.setAnim(player, seated ? kWalkChairAnimation : kWalkAnimation);
    builder.rotateTowards(player, towardCamera, kPinchTurnSpeed.raw());
    builder.setAnim(player, seated ? kSitChairAnimation : kIdleAnimation);
    builder.doFunc([g, seated] {
        const StringHash& clip = seated ? kChairPinchCheek : kPinchCheek;
        g->player.animator.setAnimation(clip.hash, clip.text, Animator::kNormalSpeed, 0);
    });
    builder.delay(kPinchHold);
    builder.doFunc([g] { playSFX(SoundHandle(g->sounds.pinch_cheek), 0, kFullVolume, true); });
    builder.delay(kPinchAfterSound);

    if (!dreaming) {
        // Awake it only hurts.
        builder.doFunc([g] {
            g->player.animator.setAnimationBlend(kIdleAnimation.hash, kIdleAnimation.text, kPinchIdleBlend, 0);
            g->playerControl = true;
            g->followCamera.active = true;
        });
        playActionList(builder.takeList());
        return;
    }

    builder.doFunc([g] {
        g->psxGpu.syncAfterDraw = true;
        g->startCaptureEffect(true);
    });
    builder.waitWhile([g](Fixed) { return g->capture.step < g->capture.maxSteps; });
    builder.doFunc([g] {
        g->gameState = GameState::Gameplay;
        g->screenFade.level = 255;
        g->skipFadeInWait = true;
    });
    builder.delay(kBlackBeforeWaking);
    if (level.id.hash != kHouse.hash) builder.switchLevel(kHouse, kWakeUpSpawn);
    builder.doFunc([g] { wakeUp(*g); });
    builder.doFunc([g] { g->startCaptureEffect(false); });
    builder.waitWhile([g](Fixed) { return g->capture.step != 0; });
    builder.doFunc([g] {
        g->psxGpu.syncAfterDraw = false;
        g->gameState = GameState::Gameplay;
        g->playGetOutOfBedCutscene();
    });
    playActionList(builder.takeList());
}
