// The list runner with small actions that log what they do, stepped with the
// game's fixed frame time: sequences, AND and OR groups, steps that finish at
// start, nested lists, jumps, stops, and the debug dump.
#include <characters/actions/ActionList.h>
#include <characters/actions/ActionListFinishAction.h>
#include <characters/actions/DelayAction.h>
#include <characters/actions/DoAction.h>
#include <characters/actions/IfElseAction.h>
#include <characters/actions/LerpAction.h>
#include <characters/actions/WaitWhileAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One second as a raw Fixed; the lerps below end on a raw 4096, so this is one whole unit of their
// progress.
constexpr Fixed kSecond = Fixed::fromRaw(4096);

// The helpers build actions whose only effects land in log and lerpValues, stamped with the
// fixture's frame counter, which runToEnd advances; the tests compare those records instead of
// looking inside the list.
class ActionListTest : public testing::Test {
protected:
    // A step that logs its word, with the frame it ran in.
    eastl::unique_ptr<Action> say(std::string word) {
        // The frame is read when the step runs, not when it is built, so the stamp shows the frame
        // in which the list reached the step.
        return eastl::make_unique<DoAction>([this, word] { log.push_back(word + "@" + std::to_string(frame)); });
    }
    eastl::unique_ptr<Action> delay(Fixed time) { return eastl::make_unique<DelayAction>(time); }
    eastl::unique_ptr<Action> lerp(std::string name, Fixed time) {
        // Each call records the raw progress the lerp hands over; the tests expect 0 at start and
        // 4096 once it ends.
        return eastl::make_unique<LerpAction>(
            [this, name](Fixed t) { lerpValues[name].push_back(t.raw()); }, time);
    }

    // The helper takes the mode before the tag, while addAction takes the tag first; an empty tag
    // marks a step no jump can reach.
    void add(ActionList& list, eastl::unique_ptr<Action> action, ActionMode mode = ActionMode::Sequential,
             StringHash tag = {}) {
        list.addAction(std::move(action), tag, mode);
    }

    // Plays the list in frame 0 and updates it once per frame after that,
    // the way the per-frame pass does, until it is over.
    int runToEnd(ActionList& list, int maxFrames = 1000) {
        // The first update also happens in frame 0, right after play, so a step that finishes on
        // its first update logs frame 0. A step that needs two updates logs frame 1.
        frame = 0;
        list.play();
        if (!list.isFinished()) list.update(kFrame);
        // The maxFrames bound stops a list that never finishes. The returned frame is the last one
        // updated, 0 when play or the first update ended the list.
        while (!list.isFinished() && frame < maxFrames) {
            ++frame;
            list.update(kFrame);
        }
        return frame;
    }

    std::vector<std::string> log;
    std::map<std::string, std::vector<int32_t>> lerpValues;
    int frame = 0;
};

// A zero delay finishes in start, so play moves through all three steps without any update.
TEST_F(ActionListTest, StepsThatFinishAtStartAllRunInThePlayThatStartsThem) {
    ActionList list("instant");
    add(list, say("a"));
    add(list, delay(Fixed{}));
    add(list, say("b"));
    list.play();
    EXPECT_TRUE(list.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0"}));
}

TEST_F(ActionListTest, SequenceWaitsForEachStepAndStartsTheNextInTheSameUpdate) {
    ActionList list("sequence");
    add(list, say("start"));
    // At 68 raw a frame, 136 raw takes two updates.
    add(list, delay(Fixed::fromRaw(136)));
    add(list, say("after delay"));
    add(list, lerp("l", Fixed::fromRaw(68)));
    add(list, say("end"));
    EXPECT_EQ(runToEnd(list), 2);
    // The delay's second update (frame 1) finishes it; the lerp starts then,
    // and its own first update, in frame 2, finishes it.
    EXPECT_EQ(log, (std::vector<std::string>{"start@0", "after delay@1", "end@2"}));
    // Start gives 0, and the lerp's only update reaches its end, 4096.
    EXPECT_EQ(lerpValues["l"], (std::vector<int32_t>{0, 4096}));
}

TEST_F(ActionListTest, AndGroupEndsWhenItsLastMemberEndsAndDoesNotUpdateFinishedMembers) {
    ActionList list("and");
    // The raw pointer stays valid after the move because the list owns the delay; it is kept to
    // read the delay's elapsed time once the group is over.
    auto d = eastl::make_unique<DelayAction>(kSecond);
    DelayAction* delayStep = d.get();
    add(list, std::move(d), ActionMode::P_AND);
    add(list, lerp("long", kSecond * 2), ActionMode::P_AND);
    add(list, say("after"));
    runToEnd(list);
    // One second is 61 updates of 68, two seconds 121.
    EXPECT_EQ(lerpValues["long"].size(), 1u + 121u);
    EXPECT_EQ(lerpValues["long"].back(), 4096);
    // 61 * 68 = 4148: the delay stopped being updated on the update that finished it, although the
    // lerp went on for 60 more.
    EXPECT_EQ(delayStep->elapsed, Fixed::fromRaw(61 * 68));
    EXPECT_EQ(log, (std::vector<std::string>{"after@120"}));
}

TEST_F(ActionListTest, OrGroupEndsWithItsFirstMemberAndAbandonsTheOthers) {
    ActionList list("or");
    add(list, delay(kSecond), ActionMode::P_OR);
    add(list, lerp("long", kSecond * 2), ActionMode::P_OR);
    add(list, say("after"));
    runToEnd(list);
    // The delay's 61st update falls in frame 60 and ends the whole group there.
    EXPECT_EQ(log, (std::vector<std::string>{"after@60"}));
    EXPECT_EQ(lerpValues["long"].size(), 1u + 61u);
    // The lerp got its start value plus 61 updates and was left short of its end.
    EXPECT_LT(lerpValues["long"].back(), 4096);
}

// The four P_AND steps form one group, so the one-frame delay waits alongside the one-second delay
// and "after" comes at 60, not 61.
TEST_F(ActionListTest, GroupsAppendedBackToBackRunAsOneGroup) {
    ActionList list("two groups");
    add(list, delay(kSecond), ActionMode::P_AND);
    add(list, say("first group"), ActionMode::P_AND);
    add(list, say("second group"), ActionMode::P_AND);
    add(list, delay(Fixed::fromRaw(68)), ActionMode::P_AND);
    add(list, say("after"));
    runToEnd(list);
    EXPECT_EQ(log, (std::vector<std::string>{"first group@0", "second group@0", "after@60"}));
}

TEST_F(ActionListTest, GroupWhoseMembersAllFinishAtStartIsStartedOnceAndPassed) {
    ActionList list("instant group");
    add(list, say("a"), ActionMode::P_AND);
    add(list, say("b"), ActionMode::P_AND);
    add(list, delay(Fixed::fromRaw(68)));
    add(list, say("c"));
    // The group ends in play; the one-frame delay then finishes on the frame-0 update that
    // runToEnd gives, so nothing runs past frame 0.
    EXPECT_EQ(runToEnd(list), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0", "c@0"}));
}

// Asked counts how often the condition is checked: once at start in a sequence, and once more by
// the group's single update.
TEST_F(ActionListTest, WaitWhileAlreadyFalseIsSkippedInASequenceAndSettledByOneUpdateInAGroup) {
    int asked = 0;
    auto never = [&asked] {
        return eastl::make_unique<WaitWhileAction>([&asked](Fixed) {
            ++asked;
            return false;
        });
    };
    ActionList sequence("sequence");
    add(sequence, never());
    add(sequence, say("after"));
    sequence.play();
    EXPECT_TRUE(sequence.isFinished());
    EXPECT_EQ(asked, 1);

    asked = 0;
    log.clear();
    ActionList group("group");
    add(group, never(), ActionMode::P_AND);
    add(group, delay(Fixed::fromRaw(68)), ActionMode::P_AND);
    add(group, say("after"));
    EXPECT_EQ(runToEnd(group), 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"after@0"}));
}

TEST_F(ActionListTest, FalseConditionWithoutElseSkipsTheBranchWithoutStartingIt) {
    ActionList branch("if branch");
    add(branch, say("inside"));
    add(branch, delay(kSecond));
    ActionList list("if");
    // The else list is empty and the condition is false, so "inside" must never log: the branch is
    // not even started.
    add(list, eastl::make_unique<IfElseAction>([] { return false; }, std::move(branch), ActionList("")));
    add(list, say("after"));
    list.play();
    EXPECT_TRUE(list.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"after@0"}));
}

TEST_F(ActionListTest, ChosenBranchAndSublistRunToTheirEndBeforeTheListGoesOn) {
    ActionList branch("if branch");
    add(branch, say("if"));
    add(branch, delay(Fixed::fromRaw(136)));
    ActionList elseBranch("else branch");
    add(elseBranch, say("else"));
    ActionList sub("sub");
    add(sub, delay(Fixed::fromRaw(68)));
    add(sub, say("sub"));
    ActionList list("nested");
    add(list, eastl::make_unique<IfElseAction>([] { return true; }, std::move(branch), std::move(elseBranch)));
    add(list, eastl::make_unique<ActionListFinishAction>(std::move(sub)));
    add(list, say("end"));
    runToEnd(list);
    // The branch's 136 delay ends on the frame-1 update; the sublist starts then, its one-frame
    // delay ends in frame 2, and "end" follows in that same update.
    EXPECT_EQ(log, (std::vector<std::string>{"if@0", "sub@2", "end@2"}));
}

TEST_F(ActionListTest, UpdateBeforePlayThrowsAndChangesNothing) {
    ActionList list("unplayed");
    add(list, say("a"));
    try {
        list.update(kFrame);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "play() not called before update!");
    }
    // The failed update must leave the cursor at the first step with the start flag still set.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(list.index, 0u);
    EXPECT_TRUE(list.atStart);
}

TEST_F(ActionListTest, StepThatStopsItsListEndsItAtOnce) {
    ActionList list("self stop");
    add(list, delay(Fixed::fromRaw(68)));
    // The step stops the list on the first update, after the delay finishes in that update; the
    // second update must not reach "never".
    add(list, eastl::make_unique<DoAction>([&list] { list.stopped = true; }));
    add(list, say("never"));
    list.play();
    list.update(kFrame);
    EXPECT_TRUE(list.isFinished());
    list.update(kFrame);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionListTest, JumpContinuesAtTheTaggedStepItself) {
    ActionList list("jump");
    add(list, delay(kSecond * 10));
    add(list, say("skipped"));
    add(list, say("exit"), ActionMode::Sequential, "exit cutscene");
    add(list, say("after exit"));
    list.play();
    // The frame stays 0 throughout, so every stamp reads 0; the ten-second delay is still running
    // when the jump is requested.
    list.update(kFrame);
    list.jumpTag = "exit cutscene";
    list.jumpRequested = true;
    list.update(kFrame);
    // The tagged step itself runs, not the one after it, and "skipped" never runs.
    EXPECT_EQ(log, (std::vector<std::string>{"exit@0", "after exit@0"}));
    EXPECT_TRUE(list.isFinished());
    EXPECT_FALSE(list.jumpRequested);
}

TEST_F(ActionListTest, JumpToAMissingTagIsReportedEveryUpdateAndTheListGoesOn) {
    ActionList list("jump");
    add(list, delay(Fixed::fromRaw(136)));
    add(list, say("end"));
    list.play();
    list.jumpTag = "nowhere";
    list.jumpRequested = true;
    testing::internal::CaptureStdout();
    list.update(kFrame);
    list.update(kFrame);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "[ERROR] didn't find action with jump tag: nowhere\n"
              "[ERROR] didn't find action with jump tag: nowhere\n");
    // The request stays set, so the error prints again on the next update, while the list carries
    // on: the delay ends on the second update and "end" runs.
    EXPECT_TRUE(list.jumpRequested);
    EXPECT_EQ(log, (std::vector<std::string>{"end@0"}));
}

TEST_F(ActionListTest, LoopingListWrapsAndAnEmptyOneDoesNothing) {
    ActionList list("loop");
    list.loop = true;
    add(list, say("a"));
    add(list, delay(Fixed::fromRaw(68)));
    list.play();
    for (int i = 0; i < 3; ++i) {
        frame = i + 1;
        // Each update finishes the one-frame delay and wraps around to "a" in the same update,
        // giving one "a" per frame after play's.
        list.update(kFrame);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "a@1", "a@2", "a@3"}));
    EXPECT_FALSE(list.isFinished());

    ActionList empty("empty loop");
    empty.loop = true;
    empty.play();
    empty.update(kFrame);
    // An empty looping list has nothing to finish, so it stays unfinished.
    EXPECT_FALSE(empty.isFinished());
}

TEST_F(ActionListTest, LoopingListOfInstantStepsRunsOneLapPerCall) {
    ActionList list("spin");
    list.loop = true;
    add(list, say("a"));
    add(list, say("b"));
    list.play();
    // Play runs the two instant steps once and stops at the wrap instead of spinning forever.
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@0"}));
}

TEST_F(ActionListTest, MovedListKeepsItsCursorAndLeavesNoActionsBehind) {
    ActionList list("moved");
    add(list, delay(Fixed::fromRaw(136)));
    add(list, say("end"));
    list.play();
    ActionList taken(std::move(list));
    // The moved-from list is left with no actions; the new one keeps the played flag, the name and
    // the cursor, so two updates finish its 136 delay.
    EXPECT_TRUE(list.actions.empty());
    EXPECT_TRUE(taken.played);
    EXPECT_EQ(taken.name.hash, StringHash("moved").hash);
    taken.update(kFrame);
    taken.update(kFrame);
    EXPECT_TRUE(taken.isFinished());
    EXPECT_EQ(log, (std::vector<std::string>{"end@0"}));
}

TEST_F(ActionListTest, DumpShowsEveryStepNestedListsBoxedAndTheCurrentOneMarked) {
    ActionList sub("goTo");
    add(sub, delay(kSecond));
    add(sub, say("inner"));
    ActionList branch("if branch");
    add(branch, say("if"));
    ActionList list("interactObject");
    add(list, say("begin"), ActionMode::Sequential, "begin cutscene");
    add(list, delay(kSecond), ActionMode::P_AND);
    add(list, eastl::make_unique<ActionListFinishAction>(std::move(sub)), ActionMode::P_AND);
    add(list, eastl::make_unique<IfElseAction>([] { return true; }, std::move(branch), ActionList("")));
    add(list, say("end"), ActionMode::Sequential, "exit cutscene");
    list.play();
    testing::internal::CaptureStdout();
    // After play, "begin" is done, so the count reads 1 of 5 and the red marker sits on the
    // group's running delay; the nested list is boxed with its own count and marker.
    list.dump(0, false);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "━━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "'interactObject', a=1/5\n"
              "[ 0] Do [begin cutscene]\n"
              "[ 1(P_AND)] Delay   \33[31m<========\33[0m\n"
              "[ 2(P_AND)] ActionListFinish 'goTo', a=0/2\n"
              "┃ \t┏━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "┃ \t┃ 'goTo', a=0/2\n"
              "┃ \t┃ [ 0] Delay   \33[31m<========\33[0m\n"
              "┃ \t┃ [ 1] Do\n"
              "┃ \t┗━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "[ 3] IfElse\n"
              "┃ \t┃ [IF BRANCH] // if branch\n"
              "┃ \t┃ \t┏━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "┃ \t┃ \t┃ 'if branch', a=0/1\n"
              "┃ \t┃ \t┃ [ 0] Do\n"
              "┃ \t┃ \t┗━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "[ 4] Do [exit cutscene]\n"
              "━━━━━━━━━━━━━━━━━━━━━━━━━━\n");
}

TEST_F(ActionListTest, DumpOfAFinishedListMarksNothing) {
    ActionList list("done");
    add(list, say("a"));
    list.play();
    testing::internal::CaptureStdout();
    // A finished list shows its count at the end, 1 of 1, with no marker, and every line prefixed
    // with the bar.
    list.dump(-1, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "┃ ━━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "┃ 'done', a=1/1\n"
              "┃ [ 0] Do\n"
              "┃ ━━━━━━━━━━━━━━━━━━━━━━━━━━\n");
}

}  // namespace
