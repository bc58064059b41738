// The toilet of the block world: the player walks into the stall, the door
// shuts behind them, the scene darkens, the toilet flushes, and the player
// walks out again while the camera returns behind them.
#include "BlockWorldLevelScript.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/render/ScreenPackets.h>

#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/levels/cutscenes/CutsceneCamera.h>

namespace {

using actions::FinalAngle;

constexpr StringHash kToiletDoor = "ToiletDoor";
// The door leaf swings a quarter turn and a little more: 2458 >> 2.
constexpr int32_t kDoorSwing = 2458;
// The fog depth offset reached when the scene is fully darkened inside the stall.
constexpr int32_t kFogDarkening = 3000;
constexpr int32_t kToiletTurnSpeed = 8192;

constexpr Fixed duration(int32_t raw) { return Fixed::fromRaw(raw); }
psyqo::Vec3 at(int32_t x, int32_t z) { return psyqo::Vec3::fromRaw(x, 0, z); }

// The rotation matrix is rebuilt from yaw and pitch each time, so the door shows the new yaw.
void setDoorYaw(Game& game, Angle yaw) {
    StaticObject& door = game.level.getObjectByTag(kToiletDoor.hash, kToiletDoor.text);
    door.yaw = yaw;
    Matrix33::fromAngles(door.rotation, door.yaw, door.pitch);
}

void openDoor(actions::ActionListBuilder& builder, Game* g, Fixed time) {
    // As t goes from 0 to 4096 the yaw goes from 0 to -615: -2458 * 4096 / 4096 = -2458, shifted
    // right by 2 with the sign kept.
    builder.lerp([g](Fixed t) { setDoorYaw(*g, (t.raw() * -kDoorSwing / 4096) >> 2); }, time);
}
void closeDoor(actions::ActionListBuilder& builder, Game* g, Fixed time) {
    // Runs the opening in reverse: at t = 0 the yaw is -2458 >> 2 = -615 (open), and at t = 4096
    // it is 0 (shut).
    builder.lerp([g](Fixed t) { setDoorYaw(*g, ((t.raw() * kDoorSwing / 4096) - kDoorSwing) >> 2); }, time);
}

}  // namespace

void BlockWorldLevelScript::playToiletCutscene() {
    Game& game = *this->game;
    Game* g = &game;
    // Copied out so the flush step captures a plain number and not this script.
    const int32_t flush = toiletSound;
    CharacterObject& player = game.player;
    actions::ActionListBuilder builder(game, "toilet");

    // Control, the follow camera and collision go off first so the player can be walked through
    // the stall; the last step turns them back on.
    builder.doFunc([g] {
        g->setProjectionDistance(kCutsceneProjection);
        g->player.goToIdle();
        g->playerControl = false;
        g->followCamera.active = false;
        g->collisionEnabled = false;
    });
    // The walk to the stall and the camera move run together.
    builder.parallelBegin();
    builder.goTo(player, at(-53245, -20632), FinalAngle::fromRaw(-809));
    builder.moveCamera(cutsceneCamera(-53432, 1910, -19295, 236, 1024), duration(4096));
    builder.parallelEnd();
    builder.doFunc([g] { playWithReverb(SoundHandle(g->sounds.door_open)); });
    openDoor(builder, g, duration(1638));

    builder.parallelBegin();
    builder.goTo(player, at(-53470, -21299), FinalAngle::fromRaw(1024));
    builder.lerp(
        [](Fixed t) {
            // The 64-bit product ramps the fog offset up toward kFogDarkening as t grows,
            // darkening the scene while the player steps inside; fogColor is held at 0 so it
            // darkens toward black.
            fogDepthOffset = screen::nearestWhole(int64_t(t.raw()) * kFogDarkening);
            fogColor = 0;
        },
        duration(2867));
    builder.parallelEnd();
    closeDoor(builder, g, duration(3277));
    builder.doFunc([g] {
        playWithReverb(SoundHandle(g->sounds.door_close));
        // The player is turned while hidden behind the shut door, ready to walk back out.
        g->player.yaw = 0;
    });
    builder.delay(duration(4096));
    builder.doFunc([flush] { playWithReverb(SoundHandle(flush)); });
    // The long wait lets the flush play out before the door opens again.
    builder.delay(duration(40960));

    builder.doFunc([g] { playWithReverb(SoundHandle(g->sounds.door_open)); });
    openDoor(builder, g, duration(1638));
    builder.parallelBegin();
    builder.lerp(
        [](Fixed t) {
            // Mirrors the darkening: the offset falls from kFogDarkening back toward 0 while the
            // player walks out.
            fogDepthOffset = kFogDarkening - screen::nearestWhole(int64_t(t.raw()) * kFogDarkening);
            fogColor = 0;
        },
        duration(3686));
    builder.goTo(player, at(-53320, -20529), FinalAngle::fromRaw(0));
    builder.parallelEnd();
    // The player looks one way and then turns to face 1024 before the door shuts behind them.
    builder.rotateTowards(player, -512, kToiletTurnSpeed);
    builder.rotateTowards(player, 1024, kToiletTurnSpeed);
    closeDoor(builder, g, duration(3277));
    builder.doFunc([g] { playWithReverb(SoundHandle(g->sounds.door_close)); });

    builder.parallelBegin();
    builder.goTo(player, at(-53348, -20158), FinalAngle::fromRaw(0));
    builder.moveCamera(cutsceneCamera(-53550, 839, -18850, 102, 973), duration(6144));
    builder.parallelEnd();
    // The follow camera takes the last shot's pitch and yaw, 102 and 973, so control returns
    // without the view jumping.
    builder.doFunc([g] {
        g->playerControl = true;
        g->followCamera.active = true;
        g->collisionEnabled = true;
        g->followCamera.pitch = 102;
        g->followCamera.yaw = 973;
    });
    // The list is handed off to play on its own; playToiletCutscene returns at once.
    Game::playActionList(builder.takeList());
}
