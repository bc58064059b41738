// The builder's steps that move, turn and animate characters, and the level
// switch; they find their character (or the level) each time they run.
#include "ActionListBuilder.h"

#include <characters/actions/DoAction.h>
#include <characters/actions/RotateTowardsAction.h>
#include <characters/actions/SetAnimAndWaitAction.h>
#include <characters/actions/WaitWhileAction.h>
#include <game/Game.h>

namespace actions {

namespace {
// This is the turn speed for the final turn in goTo with an angle.
constexpr int32_t kTurnSpeed = 4096;
}

ActionListBuilder& ActionListBuilder::setAnim(CharacterObject& character, StringHash animation) {
    // The last argument false means the step sets the clip without waiting, and the blend is 0.
    return addAction(eastl::make_unique<SetAnimAndWaitAction>(refer(character), animation, StringHash(), 0, false));
}

ActionListBuilder& ActionListBuilder::setAnimAndWait(CharacterObject& character, StringHash animation) {
    return addAction(eastl::make_unique<SetAnimAndWaitAction>(refer(character), animation, StringHash(), 0, true));
}

ActionListBuilder& ActionListBuilder::setAnimAndWaitBlend(CharacterObject& character, StringHash animation,
                                                          int32_t blend) {
    return addAction(
        eastl::make_unique<SetAnimAndWaitAction>(refer(character), animation, StringHash(), blend, true));
}

// Both characters are looked up each time the step runs, so the target's current position counts.
ActionListBuilder& ActionListBuilder::rotateTowards(CharacterObject& who, CharacterObject& other, int32_t speed) {
    return addAction(eastl::make_unique<RotateTowardsAction>(refer(who), refer(other), speed));
}

ActionListBuilder& ActionListBuilder::rotateTowards(CharacterObject& who, int32_t angle, int32_t speed) {
    return addAction(eastl::make_unique<RotateTowardsAction>(refer(who), angle, speed));
}

ActionListBuilder& ActionListBuilder::rotateTowards(CharacterObject& who, const psyqo::Vec3& point, int32_t speed) {
    return addAction(eastl::make_unique<RotateTowardsAction>(refer(who), point, speed));
}

// The point's position and angle are copied now. If the character is not found when the step runs,
// the step does nothing.
ActionListBuilder& ActionListBuilder::teleportToPoint(CharacterObject& character, StringHash tag) {
    const LevelPoint point = level->getPointByTag(tag.hash, tag.text);
    const CharacterRef who = refer(character);
    return doFunc([who, point] {
        if (CharacterObject* c = who.find()) {
            c->position = point.position;
            c->yaw = point.angle;
        }
    });
}

// This adds two steps: one sets the walk target, then a wait holds the list while hasTarget is
// non-zero. The wait also ends if the character can no longer be found.
ActionListBuilder& ActionListBuilder::goTo(CharacterObject& character, const psyqo::Vec3& target) {
    const CharacterRef who = refer(character);
    doFunc([who, target] {
        if (CharacterObject* c = who.find()) {
            c->target = target;
            c->hasTarget = 1;
        }
    });
    return waitWhile([who](Fixed) {
        const CharacterObject* c = who.find();
        return c && c->hasTarget != 0;
    });
}

ActionListBuilder& ActionListBuilder::goTo(CharacterObject& character, const psyqo::Vec3& target, FinalAngle angle) {
    const CharacterRef who = refer(character);
    // The raw value, in 2048 steps per turn, is passed on unchanged as the Angle.
    const Angle finalAngle = angle.raw();
    // The walk and turn go into one sublist, so they stay sequential even in parallel mode.
    // beginSublist throws if a sublist is already open, so this overload cannot be used inside
    // one.
    beginSublist("goTo");
    goTo(character, target);
    doFunc([who, finalAngle] {
        if (CharacterObject* c = who.find()) c->rotateTowards(finalAngle, kTurnSpeed);
    });
    waitWhile([who](Fixed) {
        const CharacterObject* c = who.find();
        // The turn is done once turnDuration is back to zero.
        return c && c->turnDuration != Fixed{};
    });
    return endSublist();
}

ActionListBuilder& ActionListBuilder::goToPoint(CharacterObject& character, StringHash tag) {
    const LevelPoint& point = level->getPointByTag(tag.hash, tag.text);
    // fromRaw keeps the level point's raw angle as it is.
    return goTo(character, point.position, FinalAngle::fromRaw(point.angle));
}

ActionListBuilder& ActionListBuilder::switchLevel(StringHash newLevel, StringHash spawn) {
    Game* g = game;
    // The game leaves the Cutscene state while the level changes, so the wait lasts until it comes
    // back.
    doFunc([g, newLevel, spawn] { g->switchLevel(newLevel, spawn, true); });
    return waitWhile([g](Fixed) { return g->gameState != GameState::Cutscene; });
}

}  // namespace actions
