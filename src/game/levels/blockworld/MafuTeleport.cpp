// Talking to Mafu: it stops, the two turn to each other, and Mafu takes the
// player to one of five teleport points, where it then waits in a box around
// the point; the next talk takes the player back among the after-teleport
// points (or, in the snowman form, to a good place) and sends Mafu home.
#include "BlockWorldLevelScript.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/levels/Wandering.h>

#include <characters/states/IdleState.h>
#include <engine/core/Random.h>
#include <engine/level/GameplayScene.h>

namespace {

constexpr StringHash kMafu = "Mafu";
constexpr StringHash kMafuInteract = "mafu_interact";
constexpr StringHash kMafuHome = "MafuAfterTeleport";
constexpr StringHash kGoodPlace = "MafuTeleportGood";
constexpr int32_t kTurnToMafuSpeed = 4096;
constexpr int32_t kMafuTurnSpeed = 6144;
constexpr Fixed kTeleportPause = Fixed::fromRaw(2048);
constexpr Fixed kHomeRadius = Fixed::fromRaw(1024);

CharacterObject& mafuOf(Game& game) { return GameplayScene::getNPC(game.characters, kMafu.hash, kMafu.text); }

// 0 to 4 from one draw, the ends half as likely as the middle.
int32_t drawPointIndex() { return int32_t((nextRandom() * 4 + 2048) >> 12); }

}  // namespace

void BlockWorldLevelScript::onNpcInteract(CharacterObject& npc) {
    if (npc.tag.hash != kMafu.hash) return;
    Game& game = *this->game;
    // A talk already under way, or its teleport, takes the player first.
    if (Game::isActionListPlaying(kMafuInteract) || game.gameState == GameState::LevelTransition) return;

    npc.hasTarget = 0;
    npc.velocity.x = Fixed();
    npc.velocity.z = Fixed();
    npc.moveInput = {};
    npc.switchState<IdleState>();

    Game* g = &game;
    actions::ActionListBuilder builder(game, kMafuInteract);
    builder.doFunc([g] {
        g->player.goToIdle();
        g->playerControl = false;
        CharacterObject& mafu = mafuOf(*g);
        mafu.goToIdle();
        mafu.behaviour.reset();
    });
    builder.rotateTowards(game.player, npc, kTurnToMafuSpeed);
    builder.rotateTowards(npc, game.player, kMafuTurnSpeed);
    builder.delay(kTeleportPause);
    // Through the game: the list may outlive this script when the level goes.
    builder.doFunc([g] {
        if (auto* script = dynamic_cast<BlockWorldLevelScript*>(g->levelScript.get())) script->doMafuTeleport();
    });
    Game::playActionList(builder.takeList());
}

void BlockWorldLevelScript::doMafuTeleport() {
    Game& game = *this->game;
    teleportIndex = drawPointIndex();
    game.afterTeleport = nullptr;
    game.afterTeleport = [this] { onMafuTeleportDone(); };
    game.playDoorCloseSound = false;

    StringHash spawn;
    if (!mafuTeleported)
        spawn = teleportPointTags[size_t(teleportIndex)];
    else if (game.playerTransformed)
        spawn = kGoodPlace;
    else
        spawn = afterTeleportPointTags[size_t(drawPointIndex())];
    game.teleportToSpawn(spawn);
}

void BlockWorldLevelScript::onMafuTeleportDone() {
    Game& game = *this->game;
    CharacterObject& mafu = mafuOf(game);
    if (mafuTeleported) {
        const psyqo::Vec3 home = game.level.getPointByTag(kMafuHome.hash, kMafuHome.text).position;
        mafu.position = home;
        wanderAround(mafu, home, kHomeRadius, BlockWorldLevelScript::kMafuPauses);
    } else {
        const size_t i = size_t(teleportIndex);
        const StringHash point = teleportPointTags[i];
        const StringHash boxMin = teleportBoxTags[2 * i];
        const StringHash boxMax = teleportBoxTags[2 * i + 1];
        mafu.position = game.level.getPointByTag(point.hash, point.text).position;
        wanderInBox(mafu, game.level.getPointByTag(boxMin.hash, boxMin.text).position,
                    game.level.getPointByTag(boxMax.hash, boxMax.text).position, BlockWorldLevelScript::kMafuPauses);
    }
    mafuTeleported = !mafuTeleported;
    game.playerControl = true;
}
