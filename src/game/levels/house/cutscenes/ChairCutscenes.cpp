// The chair cutscenes: sitting down on the floor with the chair effect and
// getting up again; and the house's desk chair: sitting at the desk (the
// camera swings round to it and, awake, the iris closes to a wobbling ring),
// getting off it, the dream's chair ride (the seat spins, lifts off with the
// player and drops back with a bounce) and its end back at the desk.
#include <game/Game.h>

#include "ChairMotion.h"

#include <game/actions/ActionListBuilder.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>
#include <game/levels/house/HouseObjects.h>
#include <game/overlays/IrisMask.h>
#include <game/levels/cutscenes/CutsceneCamera.h>

namespace {

// Each cutscene builds its action list under one of these names.
const StringHash kSitDownList = "sit_down_cutscene";
const StringHash kSitAtDeskList = "sit_at_desk";
const StringHash kGetOffChairList = "get_off_chair";
const StringHash kChairEffectList = "chair_effect";
const StringHash kChairEffectStopList = "chair_effect_stop";

const StringHash kRotateFast = "RotateFast";
const StringHash kJumpHigh = "JumpHigh";

const StringHash kLampLight = "LampLight";

// The volume for every playSFX call in these chair cutscenes except the footsteps, which use
// Game::kStepVolume.
constexpr uint16_t kQuietVolume = 4095;
constexpr int32_t kStandUpSpeed = -5120;
constexpr Fixed kStandUpTime = Fixed::fromRaw(6144);

// Where the player sits at the desk, and the camera's view of it.
const psyqo::Vec3 kDeskSeat = psyqo::Vec3::fromRaw(1130, 0, -38040);
// The player's yaw when seated at the desk. The ride's end also uses it as the final angle of its
// walk.
constexpr Angle kDeskSeatYaw = 1024;
const CameraTransform kDeskView{psyqo::Vec3::fromRaw(1129, 1366, -36645), {154, 1035}};
constexpr Fixed kDeskViewTime = Fixed::fromRaw(3072);

// The iris at the desk, awake: 200 pixels closing to 78, and back.
constexpr int32_t kIrisAtDesk = 319488;
// How far the iris radius travels over a whole close or open. irisAt scales it by the lerp's t.
constexpr int64_t kIrisTravel = 499712;
constexpr Fixed kIrisCloseTime = Fixed::fromRaw(5120);
constexpr Fixed kIrisOpenTime = Fixed::fromRaw(2048);

constexpr Fixed kSeatTurnBackTime = Fixed::fromRaw(3072);

// The chair ride.
constexpr Angle kSpinEnd = -2047;
constexpr int32_t kJumpHighBlend = 115;
constexpr int32_t kLandBlend = 205;
constexpr Fixed kLiftTime = Fixed::fromRaw(2048);
constexpr Fixed kHover = Fixed::fromRaw(205);
constexpr Fixed kDropTime = Fixed::fromRaw(2048);
constexpr Fixed kRideSpeed = Fixed::fromRaw(287);
const CameraTransform kRideView{psyqo::Vec3::fromRaw(1130, 839, -36429), {102, -1024}};
constexpr Fixed kRideViewTime = Fixed::fromRaw(4096);
// Back to the desk at a slow walk, stopping just in front of the seat.
constexpr Fixed kRideEndSpeed = Fixed::fromRaw(164);
const psyqo::Vec3 kRideEndStop = psyqo::Vec3::fromRaw(1130, 0, -37958);

// irisAt returns from + direction * t * kIrisTravel / 4096, truncated. At t 0 that is from; at t
// 2048 it is from ± 249856; at t 4096 it is from ± 499712. The product is formed in 64 bits
// because at t 4096 it is already about 2.05e9, close to the int32 limit. Direction -1 closes the
// iris and +1 opens it.
Fixed irisAt(int64_t from, int64_t direction, Fixed t) {
    return Fixed::fromRaw(int32_t(from + direction * chair::quarterDiv(int64_t(t.raw()) * kIrisTravel)));
}

// The seat's yaw, and its rotation rebuilt from it.
void turnSeat(StaticObject& seat, Angle yaw) {
    // The yaw has to be stored before the matrix is rebuilt. The matrix is built from the new yaw
    // and the seat's current pitch, so the two stay in step.
    seat.yaw = yaw;
    Matrix33::fromAngles(seat.rotation, seat.yaw, seat.pitch);
}

void showChair(Level& level, bool shown) {
    // Every part in kChairParts is switched together. The chair ride hides them while the player
    // carries the seat and shows them again at the desk.
    for (const StringHash& part : kChairParts) {
        if (shown)
            level.showObject(part.hash, part.text);
        else
            level.hideObject(part.hash, part.text);
    }
}

}  // namespace

void Game::playSitDownCutscene() {
    actions::ActionListBuilder builder(*this, kSitDownList);
    builder.doFunc([this] {
        setProjectionDistance(kCutsceneProjection);
        // Control stays off until the last step, so the player can't move during the sitting clip.
        playerControl = false;
        playSFX(SoundHandle(sounds.go_to_bed), 0, kQuietVolume, true);
    });
    // A set without the clip does not hold the list: the player sits at once.
    builder.setAnimAndWait(player, kSitStartAnimation);
    builder.doFunc([this] {
        // onChairItem is set before control comes back. playStandUpCutscene clears it.
        onChairItem = true;
        playerControl = true;
    });
    playActionList(builder.takeList());
}

void Game::playStandUpCutscene() {
    actions::ActionListBuilder builder(*this, kStandUpList);
    builder.doFunc([this] {
        setProjectionDistance(kCutsceneProjection);
        playerControl = false;
        playSFX(SoundHandle(sounds.go_to_bed), 0, kQuietVolume, true);
        // The sitting clip played backwards, a little faster.
        player.animator.setAnimation(kSitStartAnimation.hash, kSitStartAnimation.text, kStandUpSpeed, 0);
    });
    // The wait gives the reversed clip time to play before the switch to idle.
    builder.delay(kStandUpTime);
    builder.doFunc([this] {
        player.animator.setAnimation(kIdleAnimation.hash, kIdleAnimation.text, Animator::kNormalSpeed, 0);
        onChairItem = false;
        playerControl = true;
    });
    playActionList(builder.takeList());
}

void SefaHouseLevelScript::playSitAtChairCutscene() {
    Game* g = game;
    // The start yaw is read and wrapped when the list is built, not when it runs. Both the turn's
    // duration and its path come from it.
    const Angle y0 = wrapAngle(g->camera.yaw);
    actions::ActionListBuilder builder(*g, kSitAtDeskList);
    builder.doFunc([g] {
        g->setProjectionDistance(kCutsceneProjection);
        g->player.goToIdle();
        g->playerControl = false;
        g->collisionEnabled = false;
        g->player.position = kDeskSeat;
        g->player.yaw = kDeskSeatYaw;
        g->level.showObject(kLampLight.hash, kLampLight.text);
        g->player.animator.setAnimation(kSitChairAnimation.hash, kSitChairAnimation.text, Animator::kNormalSpeed, 0);
    });
    // The duration is deskTurnTime(y0). For y0 0, v = 4096 * 2867 and quarterDiv gives 2867. For
    // y0 -1024, v is 0, so the turn takes no time.
    builder.lerp(
        [g, y0](Fixed t) {
            g->camera.yaw = chair::deskTurnYaw(y0, t.raw());
            // The follow camera's yaw mirrors the camera's, so the two agree while the follow
            // camera is still active.
            g->followCamera.yaw = g->camera.yaw;
        },
        Fixed::fromRaw(chair::deskTurnTime(y0)));
    // The follow camera is switched off only after the turn, so it can't steer against moveCamera.
    builder.doFunc([g] { g->followCamera.active = false; });
    // The camera move and the iris close run together.
    builder.parallelBegin();
    builder.moveCamera(kDeskView, kDeskViewTime);
    builder.lerp(
        [g](Fixed t) {
            // In a dream the iris radius is left alone.
            if (!g->isDreaming) g->iris.radius = irisAt(kIrisOpenRadius, -1, t);
        },
        kIrisCloseTime);
    builder.parallelEnd();
    builder.doFunc([g] {
        // The wobble starts only once the close has finished.
        g->iris.wobble = true;
        // atDesk marks the player as seated at the desk. Both the leave and ride cutscenes clear
        // it first.
        g->player.atDesk = 1;
    });
    g->playActionList(builder.takeList());
}

void SefaHouseLevelScript::playChairLeaveCutscene() {
    Game* g = game;
    // The stand-up point is 410 units along the player's facing at build time. A wrapped yaw below
    // -410 uses the fixed direction 1792 instead.
    const psyqo::Vec3 standUp = chair::standUpPoint(g->player.position, g->player.yaw);
    // The seat's yaw at build time is the start of its turn back.
    const Angle seatYaw = g->level.getObjectByTag(kChairTop.hash, kChairTop.text).yaw;
    actions::ActionListBuilder builder(*g, kGetOffChairList);
    builder.doFunc([g] {
        g->player.atDesk = 0;
        g->player.goToIdle();
        g->playerControl = false;
        g->level.hideObject(kLampLight.hash, kLampLight.text);
    });
    builder.parallelBegin();
    builder.goTo(g->player, standUp);
    builder.lerp(
        [g](Fixed t) {
            // The iris opens from kIrisAtDesk by the full travel, mirroring the close at sit-down.
            if (!g->isDreaming) g->iris.radius = irisAt(kIrisAtDesk, 1, t);
        },
        kIrisOpenTime);
    builder.lerp(
        [g, seatYaw](Fixed t) {
            // The seat eases toward the nearest of -2048, 0 or 2048. For example, with c0 1500 the
            // target is 2048, and at t 2048 (s 512) the yaw is 1500 + 548 * 512 / 1024 = 1774.
            turnSeat(g->level.getObjectByTag(kChairTop.hash, kChairTop.text), chair::seatTurnBackYaw(seatYaw, t.raw()));
        },
        kSeatTurnBackTime);
    builder.parallelEnd();
    builder.doFunc([g] {
        StaticObject& seat = g->level.getObjectByTag(kChairTop.hash, kChairTop.text);
        Matrix33::fromAngles(seat.rotation, seat.yaw, seat.pitch);
        seat.yaw = 0;
        // The iris is removed even in a dream, when it was never closed.
        g->iris.radius = Fixed::fromRaw(kNoIris);
        g->iris.wobble = false;
        g->collisionEnabled = true;
        g->playerControl = true;
        // Both yaws are set to face the desk before the follow camera resumes, so it starts from
        // the cutscene's view.
        g->followCamera.yaw = chair::kDeskYaw;
        g->camera.yaw = chair::kDeskYaw;
        g->followCamera.active = true;
    });
    g->playActionList(builder.takeList());
}

void SefaHouseLevelScript::playChairEffectCutscene() {
    Game* g = game;
    // The start point is captured at build time, and the ride later drives the player back to it.
    const psyqo::Vec3 start = g->player.position;
    actions::ActionListBuilder builder(*g, kChairEffectList);
    builder.doFunc([g] {
        g->player.atDesk = 0;
        g->player.goToIdle();
        g->playerControl = false;
        g->level.hideObject(kLampLight.hash, kLampLight.text);
        // The spin starts at yaw 1024.
        g->player.yaw = 1024;
        g->player.animator.setAnimation(kRotateFast.hash, kRotateFast.text, Animator::kNormalSpeed, 0);
        playSFX(SoundHandle(g->sounds.effect_get), 0, kQuietVolume, false);
    });
    // The spin: a turn and a half at a fixed rate per frame, the seat turning
    // under the player.
    builder.waitWhile([g](Fixed) {
        g->player.yaw -= 2 * g->frameDt.raw();
        turnSeat(g->level.getObjectByTag(kChairTop.hash, kChairTop.text), g->player.yaw - 1024);
        return g->player.yaw >= kSpinEnd;
    });
    builder.doFunc([g] {
        // The yaw is snapped to 0 after the spin, whatever amount the last frame overshot by.
        g->player.yaw = 0;
        // The player carries the chair from here on.
        showChair(g->level, false);
        // seated is also read by playTurnTVCutscene, which picks the seated TV clips while it is
        // set.
        g->player.seated = 1;
        g->player.animator.setAnimation(kSitChairAnimation.hash, kSitChairAnimation.text, Animator::kNormalSpeed, 0);
        g->player.animator.setAnimationBlend(kJumpHigh.hash, kJumpHigh.text, kJumpHighBlend, 0);
        playSFX(SoundHandle(g->sounds.step), 0, Game::kStepVolume, false);
    });
    // The lift height is backInOut(t) * 2048 / 4096 * 246 / 4096. It dips below 0 just after the
    // start, overshoots before the end, and reaches 246 at t 4096, where backInOut gives 8192.
    builder.lerp([g](Fixed t) { g->player.position.y = Fixed::fromRaw(chair::liftHeight(t.raw())); }, kLiftTime);
    builder.delay(kHover);
    builder.doFunc([g] {
        g->player.animator.setAnimationBlend(kSitChairAnimation.hash, kSitChairAnimation.text, kLandBlend, 0);
        playSFX(SoundHandle(g->sounds.step), 0, Game::kStepVolume, false);
    });
    // The drop height is 246 minus the bounceOut share of 246. It bounces three times and ends at
    // 0.
    builder.lerp([g](Fixed t) { g->player.position.y = Fixed::fromRaw(chair::dropHeight(t.raw())); }, kDropTime);
    // The slower ride speed holds until the ride's exit restores kPlayerWalkSpeed.
    builder.doFunc([g] { g->player.walkSpeed = kRideSpeed; });
    builder.parallelBegin();
    builder.goTo(g->player, start);
    builder.moveCamera(kRideView, kRideViewTime);
    builder.parallelEnd();
    builder.doFunc([g] {
        // Control returns with the player still seated. Only playExitChairRideCutscene ends the
        // ride.
        g->followCamera.active = true;
        g->collisionEnabled = true;
        g->playerControl = true;
    });
    g->playActionList(builder.takeList());
}

void SefaHouseLevelScript::playExitChairRideCutscene() {
    Game* g = game;
    actions::ActionListBuilder builder(*g, kChairEffectStopList);
    builder.doFunc([g] {
        g->playerControl = false;
        // Collision stays off so the walk can reach the stop point at the desk.
        g->collisionEnabled = false;
        g->followCamera.active = false;
        g->player.walkSpeed = kRideEndSpeed;
    });
    builder.parallelBegin();
    // The walk stops 82 units in front of the seat, facing the desk. The next step snaps the
    // player onto kDeskSeat.
    builder.goTo(g->player, kRideEndStop, actions::FinalAngle::fromRaw(kDeskSeatYaw));
    builder.moveCamera(kDeskView, kDeskViewTime);
    builder.parallelEnd();
    // Seated at the desk again; the desk steering takes over from here.
    builder.doFunc([g] {
        g->player.position = kDeskSeat;
        g->player.yaw = kDeskSeatYaw;
        g->player.seated = 0;
        g->player.atDesk = 1;
        // The chair parts come back as the player stops carrying them.
        showChair(g->level, true);
        g->player.walkSpeed = Game::kPlayerWalkSpeed;
    });
    g->playActionList(builder.takeList());
}
