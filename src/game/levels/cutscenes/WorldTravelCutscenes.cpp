// Going through doors: the walk to a door, its swing and the switch to the
// level and spawn behind it, and the refusal when the player may not leave.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/levels/ObjectQuadColours.h>
#include <game/overlays/IrisMask.h>

#include <engine/math/Trigonometry.h>
#include <engine/view/GteLoad.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The player's yaw, wrapped, seen from the door: within this magnitude the
// player faces away from it (the wrong side), up to the second it stands
// beside it; beyond, the player faces the door.
constexpr int32_t kWrongSide = 153;
constexpr int32_t kBeside = 511;

constexpr uint16_t kLockedVolume = 8191;
constexpr uint16_t kTeleportVolume = 2815;

// Where the player stops in front of a door, and where the camera looks at
// it from.
constexpr int32_t kDoorStep = 246;
constexpr int32_t kCameraHeight = 1720;
constexpr int32_t kCameraBack = 1843;
constexpr Angle kCameraPitch = 164;
constexpr Angle kCameraYaw = 1024;

// The leaf opens by a fifth of the lerp's 819 steps, shifted down by two:
// up to 204 of 2048 per turn.
constexpr int32_t kSwingTime = 819;
// What a dream door's leaf loses per channel each frame it swings.
constexpr uint8_t kDarkenStep = 4;

// The iris of a dream door closes from 200 to 78 pixels.
constexpr int32_t kIrisClosing = 499712;

int32_t truncatedDiv4096(int64_t v) { return int32_t(v / 4096); }

void setLeafYaw(StaticObject& leaf, Angle yaw) {
    leaf.yaw = yaw;
    Matrix33::fromAngles(leaf.rotation, leaf.yaw, leaf.pitch);
}

void darken(Level& level, StringHash leaf) {
    const auto lower = [](uint8_t c) { return uint8_t(c > kDarkenStep ? c - kDarkenStep : 0); };
    quadcolours::recolourObject(level, leaf, [&](quadcolours::Rgb c) -> quadcolours::Rgb {
        return {lower(c.r), lower(c.g), lower(c.b)};
    });
}

}  // namespace

void Game::playTeleportToWorldCutscene(StringHash door, StringHash doorRotation, StringHash level, StringHash spawn,
                                       bool plainDoor) {
    if (door.hash == 0) {
        // A door the caller marked for its closing sound is not gone through.
        playDoorCloseSound = false;
        playSFX(SoundHandle(sounds.door_locked), 0, kLockedVolume, true);
        playRefuseToLeaveCutscene(true);
        return;
    }
    const int32_t facing = std::abs(wrapAngle(player.yaw));
    if (facing <= kBeside) {
        playDoorCloseSound = false;
        if (facing <= kWrongSide) playSFX(SoundHandle(sounds.door_locked), 0, kLockedVolume, true);
        return;
    }
    const psyqo::Vec3 doorPosition = this->level.getObjectByTag(door.hash, door.text).position;
    const bool darkens = doorRotation.hash != hashName("HouseDoorRot") && doorRotation.hash != hashName("HouseDoorInsideRot");

    actions::ActionListBuilder builder(*this, "teleport_to_world");
    builder.doFunc([this] {
        gte.H = 250;
        followCamera.projection = Fixed::fromInt(250);
        player.goToIdle();
        playerControl = false;
        followCamera.active = false;
    });
    builder.goTo(player, doorPosition + psyqo::Vec3::fromRaw(0, 0, kDoorStep));
    builder.rotateTowards(player, doorPosition, 4096);
    builder.doFunc([this, plainDoor] {
        if (!plainDoor) playSFX(SoundHandle(sounds.teleport_world), 0, kTeleportVolume, true);
    });
    builder.parallelBegin();
    builder.moveCamera({doorPosition + psyqo::Vec3::fromRaw(0, kCameraHeight, kCameraBack), {kCameraPitch, kCameraYaw}},
                       Fixed::fromRaw(plainDoor ? 3072 : 5120));
    builder.lerp(
        [this, plainDoor](Fixed t) {
            if (!plainDoor) iris.radius = Fixed::fromRaw(kIrisOpenRadius - truncatedDiv4096(int64_t(t.raw()) * kIrisClosing));
        },
        Fixed::fromRaw(plainDoor ? 5120 : 6144));
    builder.parallelEnd();
    builder.doFunc([this] { playSFX(SoundHandle(sounds.door_open), 0, kFullVolume, true); });
    builder.lerp(
        [this, doorRotation, darkens](Fixed t) {
            setLeafYaw(this->level.getObjectByTag(doorRotation.hash, doorRotation.text),
                       truncatedDiv4096(int64_t(t.raw()) * kSwingTime) >> 2);
            if (darkens) darken(this->level, doorRotation);
        },
        Fixed::fromRaw(kSwingTime));
    builder.delay(Fixed::fromRaw(2048));
    builder.screenFadeOut(Fixed::fromRaw(4096));
    builder.doFunc([this, doorRotation, level, spawn] {
        // Closed again for the next visit; in the same level the player may
        // come back through it, so its matrix follows.
        setLeafYaw(this->level.getObjectByTag(doorRotation.hash, doorRotation.text), 0);
        iris.radius = Fixed::fromRaw(kNoIris);
        playerControl = true;
        followCamera.active = true;
        switchLevel(level, spawn, false);
        // The dream sound belongs to the place left; the next one starts its own.
        if (dreamVoice != -1) {
            stopVoice(dreamVoice);
            dreamVoice = -1;
        }
    });
    playActionList(builder.takeList());
}

void Game::playRefuseToLeaveCutscene(bool afterLockedSound) {
    if (player.seated) return;
    actions::ActionListBuilder builder(*this, "refuse_to_leave");
    builder.doFunc([this] {
        playerControl = false;
        player.goToIdle();
    });
    // A second's pause lets the locked-door sound end first.
    builder.ifBranch([afterLockedSound] { return afterLockedSound; });
    builder.delay(Fixed::fromRaw(4096));
    builder.endIf();
    builder.doFunc([this] { playSFX(SoundHandle(sounds.no), 0, kFullVolume, true); });
    builder.setAnimAndWait(player, "RefuseToLeave");
    builder.setAnim(player, "Idle");
    builder.doFunc([this] { playerControl = true; });
    playActionList(builder.takeList());
}
