// The pad in the gameplay state: notices, the equipped item, first-person
// and third-person movement, interaction, the follow camera, the pause menu,
// pinching the cheek, jumping and laying an egg. Each step may end the
// frame's input.
#include <game/Game.h>

#include <characters/states/ChairIdleState.h>
#include <characters/states/IdleState.h>
#include <game/camera/FirstPerson.h>
#include <game/render/ScreenPackets.h>

#include <pc/Audio/SoundEffectVoices.h>
#include <pc/input/PadManager.h>

#include <cstdlib>

namespace {

using Pad = PadManager;

// Vertical stick values of this size or less are ignored for pitch and for first-person forward
// motion. This is half of 4096, the raw value the stick maths divides by as one whole unit.
constexpr int32_t kHalfDeflection = 2048;
// Follow-camera and first-person turning rates (per second, in angle steps
// times four before the final shift).
constexpr int32_t kFollowTurnRate = 3277;
constexpr int32_t kFirstPersonTurnRate = 2458;
// moveFirstPerson clamps camera pitch to the range -297..338 after every turn.
constexpr Angle kFirstPersonPitchMin = -297;
constexpr Angle kFirstPersonPitchMax = 338;
// Ground time (4.12 seconds) the chair and the first-person switch need.
constexpr int32_t kSitDownGroundTime = 4096;
// The test is "greater than", so a groundTime of 4096 already allows the R2 first-person switch
// but not sitting down, which needs 4097 or more.
constexpr int32_t kFirstPersonGroundTime = 4095;
// Extra speed while the player is in the air.
constexpr int32_t kAirSpeedFactor = 6144;

// Every face of both boxes counts as inside.
bool boxesOverlap(const Aabb& box, const Trigger& trigger) {
    // Each axis is compared on raw fixed-point values, so no conversion is needed.
    return box.min.x.raw() <= trigger.boxMax.x.raw() && box.max.x.raw() >= trigger.boxMin.x.raw() &&
           box.min.y.raw() <= trigger.boxMax.y.raw() && box.max.y.raw() >= trigger.boxMin.y.raw() &&
           box.min.z.raw() <= trigger.boxMax.z.raw() && box.max.z.raw() >= trigger.boxMin.z.raw();
}

}  // namespace

// The checks run as a chain of gates, and each early return uses up the frame's input. Notice,
// desk, lost control, chair, Circle item use, the first-person move list, R2 and first person can
// each stop the frame before third-person movement and the remaining buttons are read.
void Game::processGameplayInput() {
    if (notification.active) {
        // Cross only confirms once the revealed character count, taken to a whole number, equals
        // the text length. A press while the text is still appearing does nothing.
        if (screen::nearestWhole(notification.shownChars.raw()) == int32_t(notification.text.size()) &&
            Pad::wasButtonPressed(Pad::Cross))
            notification.confirmed = true;
        // The function returns even when Cross was not pressed, so nothing moves while a notice is
        // shown.
        return;
    }
    if (player.atDesk) return;
    // Without control, the only input handled is skipping the go-to-bed cutscene, and only while
    // canGetOutOfBed is set.
    if (!playerControl) {
        if (isActionListPlaying("go_to_bed_cutscene") && canGetOutOfBed && Pad::wasButtonPressed(Pad::Cross)) {
            stopActionList("go_to_bed_cutscene");
            bedCountdown.active = false;
            playGetOutOfBedCutscene();
        }
        return;
    }
    // While on the chair, the camera can still turn, but every button except Circle is swallowed
    // here.
    if (onChairItem) {
        if (followCamera.active) turnFollowCamera();
        if (!Pad::wasButtonPressed(Pad::Circle)) return;
    }

    // Circle only acts for an idle player who is not seated.
    if (Pad::wasButtonPressed(Pad::Circle) && player.isInState(IdleState::kName) && !player.seated) {
        if (equippedItem == KV::Item::Chair) {
            if (onChairItem) {
                player.sleeping = 0;
                chairSleepTime = Fixed();
                playStandUpCutscene();
                return;
            }
            // If sitting is refused, Circle falls through and the rest of the input is read as
            // usual.
            if (groundTime.raw() > kSitDownGroundTime) {
                playSitDownCutscene();
                return;
            }
        } else if (equippedItem == KV::Item::HatAndScarf) {
            if (!snowEmitter.enabled) {
                playRefuseSound();
            } else if (!playerTransformed) {
                enterSnowmanForm();
                playTransformCutscene(true);
            } else {
                // Leaving the form shows the hat and scarf parts again.
                leaveSnowmanForm();
                player.showPart(StringHash("Hat"), true);
                player.showPart(StringHash("Scarf"), true);
                playTransformCutscene(false);
            }
        }
    }

    // While the first-person move list plays, even movement is ignored.
    if (isActionListPlaying(kFirstPersonMoveList)) return;

    // This is a toggle, and it returns either way, so no movement happens in the frame R2 is read.
    if (groundTime.raw() > kFirstPersonGroundTime && Pad::wasButtonPressed(Pad::R2)) {
        if (followCamera.active)
            setFPSMode(!firstPersonActive);
        else
            playRefuseSound();
        return;
    }

    // In first person, the interaction, camera, Start, Select, jump and egg buttons below are not
    // read.
    if (firstPersonActive) {
        moveFirstPerson();
        return;
    }

    moveThirdPerson();

    // Movement input is already set for this frame before Cross is handled.
    if (Pad::wasButtonPressed(Pad::Cross) && interactionAllowed) {
        if (pendingEgg.hash != 0) {
            // The egg stays within reach until it has flown to the player;
            // Cross meanwhile belongs to the pickup under way.
            if (!isActionListPlaying("pickup_egg")) playPickupEggCutscene(pendingEgg);
            return;
        }
        // A targeted NPC wins over a trigger. Without a level script, the NPC gets no interaction.
        if (targetedNpc != -1) {
            if (levelScript) levelScript->onNpcInteract(characters[size_t(targetedNpc)]);
        } else if (currentInteractionTrigger != -1) {
            interactWithTrigger(level.triggers[size_t(currentInteractionTrigger)]);
        }
    }

    if (followCamera.active) turnFollowCamera();

    // Every time the menu opens, it starts again on page 0 with the cursor at 0.
    if (Pad::wasButtonPressed(Pad::Start)) {
        playSFXNoReverb(sounds.cursor_select, 0, kFullVolume);
        gameState = GameState::PauseMenu;
        pauseMenu.page = 0;
        pauseMenu.cursor = 0;
        return;
    }

    if (Pad::wasButtonPressed(Pad::Select) && gameInitialized) {
        if (playerTransformed)
            playRefuseSound();
        else if (player.isInState(IdleState::kName) || player.isInState(ChairIdleState::kName))
            playerPinchCheekCutscene();
    }
    // This is assigned on each frame that gets this far, so a press counts for that frame only.
    jumpRequested = Pad::wasButtonPressed(Pad::Triangle) && !player.seated;
    if (Pad::wasButtonPressed(Pad::L2) && level.id == StringHash("korum") && equippedItem != KV::Item::Chair &&
        !playerTransformed && player.isInState(IdleState::kName)) {
        // Asked on every press: a house without the hall lays no egg.
        const Trigger* nexus = level.findTriggerByTag(hashName("SceneNexus"));
        // If the level has no SceneNexus trigger, nexus is null and no egg is laid.
        if (nexus && boxesOverlap(player.worldBounds, *nexus)) playLayEggCutscene();
    }
}

// The level script may take the interaction. Otherwise the player goes idle and only doors do
// anything further. A door with a target calls switchLevel with the trigger's tag and target. A
// door without one teleports to a spawner in this level that shares its tag. If there is no such
// spawner, the locked sound and the interact cutscene play.
void Game::interactWithTrigger(const Trigger& trigger) {
    if (levelScript && levelScript->onTriggerInteract(trigger.tag)) return;
    player.goToIdle();
    if (trigger.type != Trigger::Door) return;
    if (trigger.target.hash != 0) {
        switchLevel(trigger.tag, trigger.target, false);
        return;
    }
    for (const Spawner& spawn : level.spawners) {
        if (spawn.tag.hash == trigger.tag.hash) {
            teleportToSpawn(trigger.tag);
            return;
        }
    }
    playSFX(sounds.door_locked, 0, kFullVolume, true);
    playInteractObjectCutscene();
}

void Game::turnFollowCamera() {
    const int32_t dt = frameDt.raw();
    // Example with frameDt raw 68: 68*3277/4096 = 54, and 54>>2 gives 13 angle steps for this
    // frame. If L1 and R1 are both held, they cancel.
    const int32_t buttonTurn = (dt * kFollowTurnRate / 4096) >> 2;
    if (Pad::isButtonDown(Pad::L1)) followCamera.yaw += buttonTurn;
    if (Pad::isButtonDown(Pad::R1)) followCamera.yaw -= buttonTurn;
    const Pad::Stick stick = Pad::getRightStick();
    const int32_t rx = stick.first.raw(), ry = stick.second.raw();
    // A full right stick (rx 4096) at dt 68 gives 3277*68/4096 = 54, and >>2 gives 13, the same
    // rate as the shoulder buttons. Pushing right lowers yaw.
    followCamera.yaw -= ((rx * kFollowTurnRate / 4096) * dt / 4096) >> 2;
    // ry is halved first, so the pitch turns at half the yaw rate: 4096 becomes 2048, then 1638,
    // then 27, and >>2 gives 6 steps at dt 68.
    if (std::abs(ry) > kHalfDeflection)
        followCamera.pitch -= ((((ry * 2048) / 4096) * kFollowTurnRate / 4096) * dt / 4096) >> 2;
}

// Strafing follows the camera matrix entries m[0] and m[2], and forward follows m[6] and m[8].
// Both are negated twice on the way to moveInput. With the identity rotation and sx 4096, vx
// becomes -4096 and moveInput.x becomes exactly the speed. The products use 64 bits.
void Game::moveFirstPerson() {
    const Pad::Stick left = Pad::getLeftStick();
    const int32_t sx = left.first.raw(), sy = left.second.raw();
    const Matrix33& m = camera.rotation;
    int32_t vx = int32_t(int64_t(m.m[0]) * -sx / 4096);
    int32_t vz = int32_t(int64_t(m.m[2]) * -sx / 4096);
    // Sideways motion uses any deflection, but forward motion needs more than half.
    if (std::abs(sy) > kHalfDeflection) {
        vx += int32_t(int64_t(m.m[6]) * sy / 4096);
        vz += int32_t(int64_t(m.m[8]) * sy / 4096);
    }
    player.running = Pad::isButtonHeld(Pad::Square) && !player.seated;
    const int32_t speed = (player.running ? player.runSpeed : player.walkSpeed).raw();
    player.moveInput.x = Fixed::fromRaw(int32_t(int64_t(-vx) * speed / 4096));
    player.moveInput.z = Fixed::fromRaw(int32_t(int64_t(-vz) * speed / 4096));

    const Pad::Stick right = Pad::getRightStick();
    const int32_t rx = right.first.raw(), ry = right.second.raw();
    const int32_t dt = frameDt.raw();
    // dt scales rx before the turn rate does: rx 4096 at dt 68 gives 68, then 40, and >>2 gives 10
    // steps.
    camera.yaw -= ((rx * dt / 4096) * kFirstPersonTurnRate / 4096) >> 2;
    if (std::abs(ry) > kHalfDeflection) camera.pitch -= ((ry * dt / 4096) * kFirstPersonTurnRate / 4096) >> 2;
    if (camera.pitch < kFirstPersonPitchMin) camera.pitch = kFirstPersonPitchMin;
    if (camera.pitch > kFirstPersonPitchMax) camera.pitch = kFirstPersonPitchMax;
}

void Game::moveThirdPerson() {
    player.running = Pad::isButtonHeld(Pad::Square) && !player.seated;
    const Pad::Stick left = Pad::getLeftStick();
    // A centred stick clears the input before any speed is worked out. Running is still updated
    // above.
    if (left.first.raw() == 0 && left.second.raw() == 0) {
        player.moveInput.x = Fixed();
        player.moveInput.z = Fixed();
        return;
    }
    // getMoveDirection turns the stick into a direction whose x and y become the world x and z.
    const psyqo::Vec2 dir = camera.getMoveDirection(psyqo::Vec2{left.first, left.second});
    int32_t speed = player.running ? player.runSpeed.raw() : player.walkSpeed.raw();
    // Walking in the air is scaled by 6144/4096 = 1.5, so a walk speed of 1000 becomes 1500.
    // Running in the air is not scaled.
    if (!player.running && !player.grounded) speed = speed * kAirSpeedFactor / 4096;
    player.moveInput.x = Fixed::fromRaw(int32_t(int64_t(dir.x.raw()) * speed / 4096));
    player.moveInput.z = Fixed::fromRaw(int32_t(int64_t(dir.y.raw()) * speed / 4096));
}
