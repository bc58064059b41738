// How every cutscene is written: a builder on the stack, named after the
// list, turns a chain of calls into steps (run a function, wait, lerp,
// flash, move the camera, animate, turn and walk characters, fade, switch
// level), decides which list receives each (the main list, an open sublist
// or an open if branch), marks them parallel between parallelBegin and
// parallelEnd, and checks that the brackets match, throwing when they do
// not. The finished main list is then handed to Game::playActionList.
#pragma once

#include <characters/actions/ActionList.h>
#include <characters/actions/CharacterRef.h>
#include <characters/actions/FlashAction.h>
#include <engine/core/StringHash.h>
#include <engine/math/CameraTransform.h>
#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>

#include <EASTL/functional.h>
#include <EASTL/unique_ptr.h>
#include <EASTL/vector.h>

#include <cstdint>

class Game;
struct Camera;
struct CharacterObject;
struct DialogueBox;
class Level;

namespace actions {

// An angle in the builder's 10-bit fixed point: 1024 is half a turn, so its
// raw value is the angle in 2048 steps per turn.
using FinalAngle = psyqo::FixedPoint<10, int, 1024>;

class ActionListBuilder {
public:
    ActionListBuilder(Game& game, StringHash name);

    // Appends the action to the list that receives steps now. A pending
    // jump tag replaces the given one.
    ActionListBuilder& addAction(eastl::unique_ptr<Action> action, StringHash tag = {});

    ActionListBuilder& doFunc(eastl::function<void()> fn);
    ActionListBuilder& delay(Fixed time);
    ActionListBuilder& waitWhile(eastl::function<bool(Fixed)> predicate);
    // A negative time is reported and appends nothing.
    ActionListBuilder& lerp(eastl::function<void(Fixed)> fn, Fixed time);
    // Throws for a flash that would never end or never count its flashes.
    ActionListBuilder& flash(eastl::function<void(Fixed)> fn, const FlashAction::Params& params);
    ActionListBuilder& moveCamera(const CameraTransform& target, Fixed time);
    ActionListBuilder& setCamera(const CameraTransform& pose);

    ActionListBuilder& setAnim(CharacterObject& character, StringHash animation);
    // Waits for the clip's end; a clip the character lacks, or one that
    // loops, does not hold the list.
    ActionListBuilder& setAnimAndWait(CharacterObject& character, StringHash animation);
    ActionListBuilder& setAnimAndWaitBlend(CharacterObject& character, StringHash animation, int32_t blend);
    ActionListBuilder& rotateTowards(CharacterObject& who, CharacterObject& other, int32_t speed);
    ActionListBuilder& rotateTowards(CharacterObject& who, int32_t angle, int32_t speed);
    // Toward a world point, from where the character stands when the step starts.
    ActionListBuilder& rotateTowards(CharacterObject& who, const psyqo::Vec3& point, int32_t speed);
    // The point is looked up now; a tag the level lacks throws.
    ActionListBuilder& teleportToPoint(CharacterObject& character, StringHash tag);
    ActionListBuilder& goTo(CharacterObject& character, const psyqo::Vec3& target);
    // Walks there, then turns to the angle, as one sublist named "goTo".
    ActionListBuilder& goTo(CharacterObject& character, const psyqo::Vec3& target, FinalAngle angle);
    ActionListBuilder& goToPoint(CharacterObject& character, StringHash tag);
    // Switches level and waits until the new level is in place and the game
    // is back in the cutscene state.
    ActionListBuilder& switchLevel(StringHash level, StringHash spawn);

    ActionListBuilder& screenFadeOut(Fixed time);
    ActionListBuilder& screenFadeIn(Fixed time);

    ActionListBuilder& parallelBegin();
    ActionListBuilder& parallelEnd();
    ActionListBuilder& beginSublist(StringHash name);
    ActionListBuilder& endSublist();
    ActionListBuilder& ifBranch(eastl::function<bool()> condition);
    ActionListBuilder& endIf();

    // The built list, moved out to be played.
    ActionList takeList();

    ActionList mainList;
    // The parts of the game the steps act on.
    Camera* camera;
    DialogueBox* dialogueBox;
    Level* level;
    int32_t* fade;
    Game* game;
    ActionList sublist;
    bool inSublist = false;
    // Open branches when the sublist began: branches opened after it belong
    // to the sublist.
    size_t sublistBranchDepth = 0;
    bool parallel = false;
    // One entry per open branch: 0 "if mode", 1 "else mode".
    eastl::vector<int32_t> branchStack;
    eastl::vector<ActionList> ifLists;
    eastl::vector<ActionList> elseLists;
    eastl::vector<eastl::function<bool()>> conditions;
    // Given to the next appended action (the cutscene framing tags its
    // first and last steps).
    StringHash pendingJumpTag;

private:
    CharacterRef refer(CharacterObject& character) const;
};

}  // namespace actions
