// The trigger pass: which interaction trigger the player stands in (and the
// head turn toward its point), and entering and leaving the area and
// level-exit triggers, told to the level script.
#include <game/Game.h>

#include <engine/math/Collision.h>

#include <cstdio>

namespace {
// Farther than this (squared, 4.12) the head turns to a trigger's point.
constexpr int32_t kHeadTurnMinDistanceSquared = 40;
// cos 60 degrees: the point must lie within 60 degrees ahead.
constexpr int32_t kHeadTurnCone = 2048;
constexpr Angle kLookAtTriggerPitch = -123;


bool isInteraction(const Trigger& trigger) {
    return trigger.type == Trigger::Interact || trigger.type == Trigger::Door;
}

// The head turns to the trigger's point while it lies ahead.
void turnHeadToTriggerPoint(Game& game, StringHash tag) {
    CharacterObject& player = game.player;
    const LevelPoint* point = nullptr;
    for (const LevelPoint& candidate : game.level.points) {
        if (candidate.tag.hash == tag.hash) {
            point = &candidate;
            break;
        }
    }
    if (!point) return;
    psyqo::Vec3 toPoint = point->position - player.position;
    toPoint.y = {};
    toPoint.normalize();
    const psyqo::Vec3 forward = player.getForwardVector();
    const int32_t facing = (toPoint.x * forward.x + toPoint.z * forward.z).raw();
    if (distanceSquared(point->position, player.position).raw() <= kHeadTurnMinDistanceSquared ||
        facing <= kHeadTurnCone) {
        player.lookAtFixed = 0;
        return;
    }
    if (!player.lookAtEnabled) {
        player.headYaw = 0;
        player.headPitch = 0;
    }
    player.lookAtActive = 1;
    player.lookAtEnabled = 1;
    player.lookAtPoint = point->position;
    player.lookAtFixed = 1;
    player.lookAtRotation = Quaternion{};
    player.headYaw = 0;
    player.headPitch = kLookAtTriggerPitch;
}

void findInteractionTrigger(Game& game) {
    Level& level = game.level;
    CharacterObject& player = game.player;
    int32_t& currentInteractionTrigger = game.currentInteractionTrigger;
    const int32_t previous = currentInteractionTrigger;
    currentInteractionTrigger = -1;
    const Sphere reach{player.upperCentre, player.upperRadius};
    for (size_t i = 0; i < level.triggers.size(); i++) {
        const Trigger& trigger = level.triggers[i];
        if (!isInteraction(trigger) || !sphereIntersectsBox(reach, {trigger.boxMin, trigger.boxMax})) continue;
        currentInteractionTrigger = int32_t(i);
        break;
    }
    // Coming into reach of something to use shows in the log: a run is
    // steered by it.
    if (currentInteractionTrigger != previous && currentInteractionTrigger != -1)
        std::printf("Trigger in reach: %s\n", level.triggers[size_t(currentInteractionTrigger)].tag.name());
    if (currentInteractionTrigger != -1) turnHeadToTriggerPoint(game, level.triggers[size_t(currentInteractionTrigger)].tag);
    if (level.triggers.empty() || (previous != -1 && currentInteractionTrigger == -1)) player.lookAtFixed = 0;
}
}  // namespace

void Game::processTriggers() {
    findInteractionTrigger(*this);

    // By index: a hook may switch level, and the records it reads are the
    // level's own.
    for (size_t i = 0; i < level.triggers.size(); i++) {
        Trigger& trigger = level.triggers[i];
        if (trigger.type != Trigger::EnterLeave && trigger.type != Trigger::SwitchLevel) continue;
        trigger.wasInside = trigger.isInside;
        trigger.isInside = trigger.contains(player.position);
        const StringHash tag = trigger.tag;
        const uint32_t type = trigger.type;
        if (trigger.isInside && !trigger.wasInside) {
            std::printf("Trigger entered: %s\n", tag.name());
            const bool handled = levelScript && levelScript->onTriggerEnter(tag);
            // One switch at a time: an exit touched while the screen already
            // fades out for another must not start the fade over.
            if (!handled && type == Trigger::SwitchLevel && gameState != GameState::LevelTransition) {
                std::printf("teleport to %s...\n", tag.name());
                switchLevel(tag, StringHash(), false);
            }
        } else if (!trigger.isInside && trigger.wasInside && type == Trigger::EnterLeave) {
            if (levelScript) levelScript->onTriggerExit(tag);
        }
    }
}
