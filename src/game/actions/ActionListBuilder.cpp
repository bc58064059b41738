/*
 * Builds action lists one step at a time. Each step method wraps its work in an Action and hands
 * it to addAction, which picks the receiving list: the innermost open branch, then the open
 * sublist, then the main list. Between parallelBegin and parallelEnd, main-list steps are marked
 * P_AND. A closed sublist or branch becomes one ActionListFinishAction or IfElseAction, which is
 * itself passed through addAction, so nesting is built from the inside out. Mismatched brackets
 * throw std::runtime_error through misuse, while a negative lerp time is only printed and skipped.
 */
#include "ActionListBuilder.h"

#include <characters/actions/ActionListFinishAction.h>
#include <characters/actions/CameraMoveAction.h>
#include <characters/actions/DelayAction.h>
#include <characters/actions/DoAction.h>
#include <characters/actions/IfElseAction.h>
#include <characters/actions/LerpAction.h>
#include <characters/actions/WaitWhileAction.h>
#include <game/Game.h>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace actions {

namespace {
// These are the values of branchStack entries; the mode at its top decides whether the innermost
// branch receives steps in ifLists.back() or elseLists.back().
constexpr int32_t kIfMode = 0;
constexpr int32_t kElseMode = 1;
// This is the fade level at full cover. Through fadeAt, t raw 4096 gives (255 x 4096 + 2048) /
// 4096 = 255, and t raw 2048 (one half) gives 524288 / 4096 = 128.
constexpr int32_t kOpaque = 255;

// The sublist's name when it is opened without one.
constexpr StringHash kUnnamedSublist = "sublist";

// Every check calls this before changing any builder state, so a throwing call leaves the builder
// as it was.
[[noreturn]] void misuse(const char* message) { throw std::runtime_error(message); }

// fade = 255 x t / 4096, rounded to nearest.
int32_t fadeAt(Fixed t) { return (kOpaque * t.raw() + 2048) / 4096; }
}  // namespace

// The steps' lambdas keep these raw pointers, so the game must outlive the builder and every list
// it builds.
ActionListBuilder::ActionListBuilder(Game& game, StringHash name)
    : mainList(name),
      camera(&game.camera),
      dialogueBox(&game.dialogueBox),
      level(&game.level),
      fade(&game.screenFade.level),
      game(&game),
      sublist(StringHash("")) {}

// Steps hold this reference rather than the character itself and look the character up through it
// when they run.
CharacterRef ActionListBuilder::refer(CharacterObject& character) const {
    return CharacterRef({&game->player, &game->characters}, character);
}

// The pending tag is used once: it is cleared as soon as an action takes it.
ActionListBuilder& ActionListBuilder::addAction(eastl::unique_ptr<Action> action, StringHash tag) {
    if (pendingJumpTag.hash != 0) {
        tag = pendingJumpTag;
        pendingJumpTag = {};
    }
    // Inside a sublist steps are always sequential, since parallelBegin refuses to run there; the
    // same mode also applies when the target is a branch.
    const ActionMode mode = inSublist || !parallel ? ActionMode::Sequential : ActionMode::P_AND;
    ActionList* target = &mainList;
    // A branch opened inside the sublist takes its steps; a branch opened
    // before it gets the whole sublist when it closes.
    const bool branchOpenHere = branchStack.size() > (inSublist ? sublistBranchDepth : 0);
    // For example, with one branch open before beginSublist, sublistBranchDepth is 1. A step added
    // at that point goes to the sublist, but after an ifBranch inside the sublist the size is 2 >
    // 1, so steps go to ifLists.back().
    if (branchOpenHere)
        target = branchStack.back() == kElseMode ? &elseLists.back() : &ifLists.back();
    else if (inSublist)
        target = &sublist;
    target->addAction(std::move(action), tag, mode);
    return *this;
}

ActionListBuilder& ActionListBuilder::doFunc(eastl::function<void()> fn) {
    return addAction(eastl::make_unique<DoAction>(std::move(fn)));
}

ActionListBuilder& ActionListBuilder::delay(Fixed time) { return addAction(eastl::make_unique<DelayAction>(time)); }

ActionListBuilder& ActionListBuilder::waitWhile(eastl::function<bool(Fixed)> predicate) {
    return addAction(eastl::make_unique<WaitWhileAction>(std::move(predicate)));
}

ActionListBuilder& ActionListBuilder::lerp(eastl::function<void(Fixed)> fn, Fixed time) {
    // The time is printed in seconds as raw / 4096, so raw -2048 shows -0.50. The chain then
    // continues without this step.
    if (time < Fixed{}) {
        std::printf("\33[31mInvalid lerp time: %.2f, should be >=0!\33[0m\n", double(time.raw()) / 4096.0);
        return *this;
    }
    return addAction(eastl::make_unique<LerpAction>(std::move(fn), time));
}

ActionListBuilder& ActionListBuilder::flash(eastl::function<void(Fixed)> fn, const FlashAction::Params& params) {
    const Fixed zero{};
    if (params.numFlashes <= 0) misuse("FlashAction::Params::numFlashes should be >= 1");
    // When onTime and offTime are both zero this message is given; otherwise the next check
    // refuses the same non-positive lerpTime.
    if (params.offTime == zero && params.onTime == zero && params.lerpTime <= zero)
        misuse("FlashAction::Params::lerpTime should be > 0 if offTime and onTime == 0");
    // Flashes are counted at the end of a ramp down; without ramps the
    // flash would alternate off and on for ever.
    if (params.lerpTime <= zero) misuse("FlashAction::Params::lerpTime should be > 0 if offTime or onTime != 0");
    return addAction(eastl::make_unique<FlashAction>(std::move(fn), params));
}

ActionListBuilder& ActionListBuilder::moveCamera(const CameraTransform& target, Fixed time) {
    return addAction(eastl::make_unique<CameraMoveAction>(*camera, target, time));
}

// The pose is copied at build time and set at once when the step runs, without easing.
ActionListBuilder& ActionListBuilder::setCamera(const CameraTransform& pose) {
    Camera* cam = camera;
    return doFunc([cam, pose] { cam->setPose(pose); });
}

// The lerp's t is turned into the 0 to 255 fade level by fadeAt; screenFadeIn feeds it one minus
// t, so the level runs the other way.
ActionListBuilder& ActionListBuilder::screenFadeOut(Fixed time) {
    int32_t* target = fade;
    return addAction(eastl::make_unique<LerpAction>([target](Fixed t) { *target = fadeAt(t); }, time));
}

ActionListBuilder& ActionListBuilder::screenFadeIn(Fixed time) {
    int32_t* target = fade;
    return addAction(
        eastl::make_unique<LerpAction>([target](Fixed t) { *target = fadeAt(Fixed::one() - t); }, time));
}

// The flag is checked only in addAction, and only for steps that are not inside a sublist.
ActionListBuilder& ActionListBuilder::parallelBegin() {
    if (inSublist) misuse("parallelBegin can't be called in sublist");
    if (parallel) misuse("Already in parallel mode! (unmatched parallelBegin/parallelEnd)");
    parallel = true;
    return *this;
}

ActionListBuilder& ActionListBuilder::parallelEnd() {
    if (inSublist) misuse("parallelEnd can't be called in sublist");
    if (!parallel) misuse("Not in parallel mode! (unmatched parallelBegin/parallelEnd)");
    parallel = false;
    return *this;
}

ActionListBuilder& ActionListBuilder::beginSublist(StringHash name) {
    if (inSublist) misuse("Already in sublist! (unmatched beginSublist/endSublist)");
    // A name with hash 0 gets kUnnamedSublist. The branch depth is recorded so that branches
    // opened after this point belong to the sublist.
    sublist = ActionList(name.hash != 0 ? name : kUnnamedSublist);
    sublistBranchDepth = branchStack.size();
    inSublist = true;
    return *this;
}

ActionListBuilder& ActionListBuilder::endSublist() {
    if (!inSublist) misuse("Not in sublist! (unmatched beginSublist/endSublist)");
    // A branch opened inside the sublist must be closed before the sublist is; otherwise its steps
    // would be left in ifLists.
    if (branchStack.size() > sublistBranchDepth) misuse("Not in sublist! (unmatched ifBranch/endIf inside it)");
    inSublist = false;
    // The sublist is reset so the next beginSublist starts empty. Because inSublist is already
    // false, addAction sends the finish action to the enclosing branch or to the main list.
    auto finish = eastl::make_unique<ActionListFinishAction>(std::move(sublist));
    sublist = ActionList(StringHash(""));
    return addAction(std::move(finish));
}

// ifLists and conditions grow together with branchStack, so their backs always belong to the
// innermost if.
ActionListBuilder& ActionListBuilder::ifBranch(eastl::function<bool()> condition) {
    branchStack.push_back(kIfMode);
    ifLists.emplace_back(StringHash("if branch"));
    conditions.push_back(std::move(condition));
    return *this;
}

ActionListBuilder& ActionListBuilder::endIf() {
    // Every check comes before anything is popped, so a refused call leaves
    // the open branches as they were.
    const size_t openHere = branchStack.size() - (inSublist ? sublistBranchDepth : 0);
    if (openHere == 0 || (branchStack.back() != kIfMode && branchStack.back() != kElseMode))
        misuse("Not in 'if mode'/'else mode'");
    const bool hasElse = branchStack.back() == kElseMode;
    // An else entry must sit directly on top of its if entry.
    if (hasElse && (openHere < 2 || branchStack[branchStack.size() - 2] != kIfMode)) misuse("Not in 'if mode'");

    eastl::function<bool()> condition = std::move(conditions.back());
    conditions.pop_back();
    ActionList ifList = std::move(ifLists.back());
    ifLists.pop_back();
    ActionList elseList(StringHash(""));
    if (hasElse) {
        elseList = std::move(elseLists.back());
        elseLists.pop_back();
        branchStack.pop_back();
    }
    // This pops the if entry; an else entry above it was popped just before.
    branchStack.pop_back();
    // Without an else branch, the else list given here is an empty list. With the entries popped,
    // addAction places the IfElseAction in the enclosing list.
    return addAction(eastl::make_unique<IfElseAction>(std::move(condition), std::move(ifList), std::move(elseList)));
}

// The main list is moved out, so a second call yields the moved-from list.
ActionList ActionListBuilder::takeList() { return std::move(mainList); }

}  // namespace actions
