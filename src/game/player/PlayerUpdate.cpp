// The player's frame in play: movement and falling, the trigger pass, what
// Cross would reach (an egg, an NPC), the head, the state, the jump with its
// grace time after leaving the ground, wrapping, footsteps, and what the
// player carries along.
#include <game/Game.h>

#include <characters/states/ChairIdleState.h>
#include <characters/states/ChairMoveState.h>
#include <characters/states/IdleState.h>
#include <characters/states/MoveState.h>
#include <engine/math/Collision.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/player/PlayerNames.h>

#include <cstdio>

namespace {
constexpr int32_t kFallOutHeight = -4096;
constexpr int32_t kDropBackHeight = 8192;
constexpr int32_t kGravity = 3;
constexpr int32_t kMaxFallSpeed = -2048;
constexpr int32_t kMaxGroundTime = 40960;
constexpr int32_t kCoyoteTime = 819;
constexpr int32_t kJumpSpeed = 4096;
constexpr uint16_t kJumpPitch = 3277;
constexpr uint16_t kJumpVolume = 4095;
// Ten seconds on the chair item and the player nods off.
constexpr int32_t kChairSleepAfter = 40959;
constexpr int32_t kSleepBlendStep = 20;
// How far ahead the head looks when there is nothing to look at.
constexpr int32_t kLookAheadDistance = 2048;

constexpr StringHash kHouseLevel = "korum";
// The eggs Cross picks up in the house, in the order they are tried.
constexpr StringHash kEggs[] = {"HatAndScarfEgg", "YukiOnnaEgg"};
constexpr StringHash kCarpet = "Carpet";
constexpr StringHash kCarriedGamepad = "Gamepad";
constexpr StringHash kGamepadHand = "Hand.R";
constexpr StringHash kSkirtSit = "SkirtSit";
constexpr StringHash kSkirtSitHide = "SkirtSitHide";
constexpr StringHash kSkirtSitShow = "SkirtSitShow";
constexpr StringHash kStepLeft = "StepL";
constexpr StringHash kStepRight = "StepR";
constexpr StringHash kSleep = "Sleep";

StringHash currentClip(const CharacterObject& character) {
    return character.animator.current ? character.animator.current->name : StringHash();
}

// Falling and moving; in a cutscene the player glides without collision.
void movePlayer(Game& game, Fixed dt) {
    CharacterObject& player = game.player;
    if (game.gameState == GameState::Cutscene) {
        player.position += player.velocity * dt;
        return;
    }
    if (player.position.y.raw() < kFallOutHeight) player.position.y = Fixed::fromRaw(kDropBackHeight);
    player.velocity.y -= dt * kGravity;
    if (player.velocity.y.raw() < kMaxFallSpeed) player.velocity.y = Fixed::fromRaw(kMaxFallSpeed);
    if (game.collisionEnabled) {
        player.moveAndCollide(game.level, dt, SoundHandle(game.sounds.step));
        return;
    }
    player.velocity.y = {};
    player.position.x += player.velocity.x * dt;
    player.position.z += player.velocity.z * dt;
}

// The first visible egg of the house within reach.
void findPendingEgg(Game& game) {
    const CharacterObject& player = game.player;
    game.pendingEgg = {};
    if (game.level.id.hash != kHouseLevel.hash) return;
    const Sphere reach{player.upperCentre, player.upperRadius};
    for (const StringHash& egg : kEggs) {
        const StaticObject* object = game.level.findObjectByTag(egg.hash);
        // A hidden egg is not there to pick up.
        if (!object || !object->part.enabled) continue;
        if (!sphereIntersectsBox(reach, object->worldBounds)) continue;
        game.pendingEgg = egg;
        return;
    }
}

// The last NPC within reach.
void findTargetedNpc(Game& game) {
    const CharacterObject& player = game.player;
    const int32_t previous = game.targetedNpc;
    game.targetedNpc = -1;
    for (size_t i = 0; i < game.characters.size(); i++) {
        const CharacterObject& npc = game.characters[i];
        const Fixed reach = player.upperRadius + npc.sphereRadius;
        if (distanceSquared(player.upperCentre, npc.sphereCentre) <= reach * reach) game.targetedNpc = int32_t(i);
    }
    // Coming into reach of someone to talk to shows in the log.
    if (game.targetedNpc != previous && game.targetedNpc != -1) {
        const StringHash& tag = game.characters[size_t(game.targetedNpc)].tag;
        std::printf("NPC in reach: %s\n", tag.text ? tag.text : StringHash::nameOf(tag.hash));
    }
}

// The head looks at the fixed point, else the targeted NPC, else ahead.
void updatePlayerHead(Game& game, Fixed dt) {
    CharacterObject& player = game.player;
    if (!player.lookAtEnabled) return;
    psyqo::Vec3 point;
    if (player.lookAtFixed) {
        point = player.lookAtPoint;
    } else if (game.targetedNpc != -1) {
        const CharacterObject& npc = game.characters[size_t(game.targetedNpc)];
        point = npc.position;
        point.y += npc.lookAtHeight;
    } else {
        point = player.position + player.getForwardVector() * Fixed::fromRaw(kLookAheadDistance);
        point.y += player.lookAtHeight;
    }
    player.updateHeadLookAt(point, dt);
}

// A jump is allowed on the ground and for a short grace time after leaving it.
void updateJump(Game& game, Fixed dt) {
    CharacterObject& player = game.player;
    if (player.grounded) {
        game.groundTime += dt;
        if (game.groundTime.raw() > kMaxGroundTime) game.groundTime = Fixed::fromRaw(kMaxGroundTime);
        game.coyoteTime = Fixed::fromRaw(kCoyoteTime);
    } else {
        game.groundTime = {};
        game.coyoteTime -= dt;
    }
    if (!game.jumpRequested || !(player.grounded || game.coyoteTime.raw() > 0)) return;
    game.coyoteTime = {};
    player.velocity.y = Fixed::fromRaw(kJumpSpeed);
    playSFX(SoundHandle(game.sounds.step), kJumpPitch, kJumpVolume, false);
}

void wrapPlayer(Game& game) {
    const WrapBox& wrapBox = game.wrapBox;
    if (!wrapBox.enabled) return;
    psyqo::Vec3& p = game.player.position;
    if (p.x < wrapBox.min.x)
        p.x = wrapBox.max.x;
    else if (p.x > wrapBox.max.x)
        p.x = wrapBox.min.x;
    if (p.z < wrapBox.min.z)
        p.z = wrapBox.max.z;
    else if (p.z > wrapBox.max.z)
        p.z = wrapBox.min.z;
}

void playFootsteps(Game& game, StringHash event) {
    const CharacterObject& player = game.player;
    const bool walking = player.isInState(MoveState::kName) || player.isInState(ChairMoveState::kName) ||
                         currentClip(player) == kWalkAnimation;
    if (!walking || (event != kStepLeft && event != kStepRight)) return;
    int32_t sound = game.sounds.step;
    if (game.level.id.hash == kHouseLevel.hash) {
        const Trigger* carpet = game.level.findTriggerByTag(kCarpet.hash);
        if (carpet && carpet->contains(player.position)) sound = game.sounds.step_carpet;
    }
    playSFX(SoundHandle(sound), 0, Game::kStepVolume, false);
}

// The gamepad the player holds follows the hand.
void carryGamepad(Game& game) {
    const CharacterObject& player = game.player;
    StaticObject* gamepad = game.level.findObjectByTag(kCarriedGamepad.hash);
    if (!gamepad) return;
    for (const Joint& joint : player.model.joints) {
        if (joint.name.hash != kGamepadHand.hash) continue;
        if (joint.index >= player.poses.size()) return;
        psyqo::Vec3 hand;
        Matrix33::transform(player.rotation, player.poses[joint.index].position, hand);
        gamepad->position = hand + player.position;
        gamepad->updateWorldBounds();
        return;
    }
}
// Where a walk ended shows in the log (whole units of the level, the yaws in
// angle steps): a run driven from outside steers by it.
void reportRest(const Game& game) {
    const CharacterObject& player = game.player;
    std::printf("POS %d %d %d yaw %d camera %d\n", int(player.position.x.raw()), int(player.position.y.raw()),
                int(player.position.z.raw()), int(wrapAngle(player.yaw)), int(wrapAngle(game.camera.yaw)));
}

}  // namespace

void Game::updatePlayer(Fixed dt) {
    player.updateGoTo();
    player.updateTransform();
    movePlayer(*this, dt);
    player.updateTransform();
    if (collisionEnabled && levelScript) processTriggers();

    findPendingEgg(*this);
    findTargetedNpc(*this);
    updatePlayerHead(*this, dt);

    if (player.seated || player.atDesk) {
        if (player.velocity.x.raw() != 0 || player.velocity.z.raw() != 0)
            player.switchState<ChairMoveState>();
        else
            player.switchState<ChairIdleState>();
    } else {
        const bool wasMoving = player.isInState(MoveState::kName);
        player.updateState();
        if (wasMoving && player.isInState(IdleState::kName)) reportRest(*this);
    }
    player.update(dt);
    const StringHash event = player.animator.findEvent();
    if (currentClip(player) == kSitStartAnimation && (event == kSkirtSitHide || event == kSkirtSitShow))
        player.showPart(kSkirtSit, event == kSkirtSitShow);

    interactionAllowed = player.seated
                             ? player.isInState(ChairIdleState::kName) || player.isInState(ChairMoveState::kName)
                             : player.isInState(IdleState::kName) || player.isInState(MoveState::kName);

    if (onChairItem && !isActionListPlaying(kStandUpList)) {
        chairSleepTime += dt;
        if (chairSleepTime.raw() > kChairSleepAfter) {
            if (currentClip(player) != kSleep) player.animator.setAnimationBlend(kSleep, kSleepBlendStep);
            player.sleeping = 1;
        }
    }

    updateJump(*this, dt);
    wrapPlayer(*this);
    playFootsteps(*this, event);

    if (player.seated) {
        chairObject.position = player.position;
        chairObject.yaw = player.yaw;
        Matrix33::fromAngles(chairObject.rotation, player.yaw, 0);
        chairObject.updateWorldBounds();
    }
    if (holdingGamepad) carryGamepad(*this);
}
