// The builder on the real game: which list each step lands in and with which
// mode, its bracket checks with their exact messages, and the steps it
// builds run frame by frame with the game's fixed frame time.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

#include <characters/actions/ActionListFinishAction.h>
#include <characters/actions/IfElseAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using actions::ActionListBuilder;

// One second in the fixed point used here, where 4096 is one unit.
constexpr Fixed kSecond = Fixed::fromRaw(4096);

// The game is shared by the suite. SetUp resets the camera and the fade level because the steps
// below write them.
class ActionListBuilderTest : public testing::Test {
protected:
    static void SetUpTestSuite() { game = std::make_unique<Game>(); }
    static void TearDownTestSuite() {
        game->shutdown();
        game.reset();
    }
    void SetUp() override {
        game->camera = Camera{};
        game->screenFade.level = 0;
    }

    // Plays the list and updates it once per frame until it is over; the
    // number of updates it took.
    static int run(ActionList& list, int maxFrames = 1000) {
        // Updates are counted after play, so a list that finishes during play returns 0. maxFrames
        // stops a list that never ends.
        list.play();
        int frames = 0;
        while (!list.isFinished() && frames < maxFrames) {
            list.update(kFrame);
            ++frames;
        }
        return frames;
    }
    eastl::function<void()> logs(std::string word) {
        // The closure copies the word and appends it to this fixture's log each time it runs.
        return [this, word] { log.push_back(word); };
    }

    static std::unique_ptr<Game> game;
    std::vector<std::string> log;
};
std::unique_ptr<Game> ActionListBuilderTest::game;

// A misuse row holds the test's name, a setUp that puts the builder in some state, the call that
// must throw and its exact message.
struct Misuse {
    const char* name;
    std::function<void(ActionListBuilder&)> setUp;
    std::function<void(ActionListBuilder&)> call;
    const char* message;
};

// gtest prints a failing row by its name.
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

class BuilderMisuse : public ActionListBuilderTest, public testing::WithParamInterface<Misuse> {};

TEST_P(BuilderMisuse, ThrowsItsMessageAndLeavesTheBuilderAsItWas) {
    ActionListBuilder b(*game, "misuse");
    // One step goes in first, so an unwanted change to mainList would show in its size.
    b.doFunc([] {});
    GetParam().setUp(b);
    // Every container the builder keeps is recorded before the call.
    const size_t actions = b.mainList.actions.size();
    const size_t sublistActions = b.sublist.actions.size();
    const std::vector<int32_t> branches(b.branchStack.begin(), b.branchStack.end());
    const size_t ifLists = b.ifLists.size(), elseLists = b.elseLists.size(), conditions = b.conditions.size();
    try {
        GetParam().call(b);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), GetParam().message);
    }
    // All of them must be unchanged, so each check has to throw before the builder changes
    // anything.
    EXPECT_EQ(b.mainList.actions.size(), actions);
    EXPECT_EQ(b.sublist.actions.size(), sublistActions);
    EXPECT_EQ(std::vector<int32_t>(b.branchStack.begin(), b.branchStack.end()), branches);
    EXPECT_EQ(b.ifLists.size(), ifLists);
    EXPECT_EQ(b.elseLists.size(), elseLists);
    EXPECT_EQ(b.conditions.size(), conditions);
}

// none serves rows without a setup, and noop is the flash callback.
const auto none = [](ActionListBuilder&) {};
const auto noop = [](Fixed) {};
FlashAction::Params flashParams(int32_t n, int32_t off, int32_t on, int32_t lerp) {
    // The arguments are the number of flashes, then the off, on and lerp times as raw fixed
    // values.
    return {n, Fixed::fromRaw(off), Fixed::fromRaw(on), Fixed::fromRaw(lerp)};
}

INSTANTIATE_TEST_SUITE_P(
    Calls, BuilderMisuse,
    testing::Values(
        Misuse{"SublistInSublist", [](ActionListBuilder& b) { b.beginSublist("a"); },
               [](ActionListBuilder& b) { b.beginSublist("b"); },
               "Already in sublist! (unmatched beginSublist/endSublist)"},
        Misuse{"EndSublistOutside", none, [](ActionListBuilder& b) { b.endSublist(); },
               "Not in sublist! (unmatched beginSublist/endSublist)"},
        Misuse{"ParallelInSublist", [](ActionListBuilder& b) { b.beginSublist("a"); },
               [](ActionListBuilder& b) { b.parallelBegin(); }, "parallelBegin can't be called in sublist"},
        Misuse{"ParallelTwice", [](ActionListBuilder& b) { b.parallelBegin(); },
               [](ActionListBuilder& b) { b.parallelBegin(); },
               "Already in parallel mode! (unmatched parallelBegin/parallelEnd)"},
        Misuse{"ParallelEndInSublist",
               [](ActionListBuilder& b) {
                   // parallelEnd is then called while the sublist is still open.
                   b.parallelBegin();
                   b.beginSublist("a");
               },
               [](ActionListBuilder& b) { b.parallelEnd(); }, "parallelEnd can't be called in sublist"},
        Misuse{"ParallelEndOutside", none, [](ActionListBuilder& b) { b.parallelEnd(); },
               "Not in parallel mode! (unmatched parallelBegin/parallelEnd)"},
        Misuse{"EndIfOutside", none, [](ActionListBuilder& b) { b.endIf(); }, "Not in 'if mode'/'else mode'"},
        // The branch was opened before the sublist: it cannot close inside it.
        Misuse{"EndIfOfTheOuterBranchInSublist",
               [](ActionListBuilder& b) {
                   b.ifBranch([] { return true; });
                   b.beginSublist("a");
                   // The delay puts one step into the open sublist.
                   b.delay(kSecond);
               },
               [](ActionListBuilder& b) { b.endIf(); }, "Not in 'if mode'/'else mode'"},
        Misuse{"EndSublistWithAnOpenBranch",
               [](ActionListBuilder& b) {
                   b.beginSublist("a");
                   b.ifBranch([] { return true; });
               },
               [](ActionListBuilder& b) { b.endSublist(); },
               "Not in sublist! (unmatched ifBranch/endIf inside it)"},
        // An else entry without its if entry below: nothing is popped.
        Misuse{"EndIfOfAnElseWithoutItsIf",
               [](ActionListBuilder& b) {
                   b.ifBranch([] { return true; });
                   b.branchStack.back() = 1;
                   b.elseLists.emplace_back(StringHash("else"));
               },
               [](ActionListBuilder& b) { b.endIf(); }, "Not in 'if mode'"},
        Misuse{"NoFlashes", none, [](ActionListBuilder& b) { b.flash(noop, flashParams(0, 100, 100, 100)); },
               "FlashAction::Params::numFlashes should be >= 1"},
        Misuse{"FlashWithNoTimes", none, [](ActionListBuilder& b) { b.flash(noop, flashParams(1, 0, 0, 0)); },
               "FlashAction::Params::lerpTime should be > 0 if offTime and onTime == 0"},
        // Without ramps a flash never counts its flashes: it would never end.
        Misuse{"FlashWithoutRamps", none, [](ActionListBuilder& b) { b.flash(noop, flashParams(2, 205, 205, 0)); },
               "FlashAction::Params::lerpTime should be > 0 if offTime or onTime != 0"},
        Misuse{"FlashOnlyOnWithoutRamps", none,
               [](ActionListBuilder& b) { b.flash(noop, flashParams(1, 0, 100, 0)); },
               "FlashAction::Params::lerpTime should be > 0 if offTime or onTime != 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionListBuilderTest, ParallelStepsRunTogetherAndTheNextStepWaitsForBoth) {
    std::vector<int32_t> a, b;
    ActionListBuilder builder(*game, "parallel");
    // Both lerps are marked P_AND, and the delay after parallelEnd is sequential.
    builder.parallelBegin()
        .lerp([&](Fixed t) { a.push_back(t.raw()); }, kFrame * 2)
        .lerp([&](Fixed t) { b.push_back(t.raw()); }, kFrame * 3)
        .parallelEnd()
        .delay(kFrame);
    ActionList list = builder.takeList();
    ASSERT_EQ(list.actions.size(), 3u);
    EXPECT_EQ(list.actions[0]->mode, ActionMode::P_AND);
    EXPECT_EQ(list.actions[1]->mode, ActionMode::P_AND);
    EXPECT_EQ(list.actions[2]->mode, ActionMode::Sequential);
    // Three updates finish the longer lerp and one more runs the delay.
    EXPECT_EQ(run(list), 4);
    EXPECT_EQ(a, (std::vector<int32_t>{0, 2048, 4096}));
    // Thirds of 4096 are cut down to whole numbers: 1365.33 becomes 1365 and 2730.67 becomes 2730.
    EXPECT_EQ(b, (std::vector<int32_t>{0, 1365, 2730, 4096}));
}

TEST_F(ActionListBuilderTest, SublistIsOneMemberOfAParallelGroupAndTakesThePendingTagInside) {
    ActionListBuilder builder(*game, "group");
    builder.parallelBegin();
    // The pending tag is set before the sublist opens, and the checks below find it on the
    // sublist's first step, not on the sublist's own action.
    builder.pendingJumpTag = "walk";
    builder.beginSublist("goTo").delay(kSecond).doFunc(logs("arrived")).endSublist();
    // The camera move lasts one second and runs beside the sublist.
    builder.moveCamera({psyqo::Vec3::fromRaw(4096, 0, 0), {0, 0}}, kSecond);
    builder.parallelEnd();
    ActionList list = builder.takeList();
    ASSERT_EQ(list.actions.size(), 2u);
    EXPECT_EQ(list.actions[0]->mode, ActionMode::P_AND);
    EXPECT_EQ(list.actions[1]->mode, ActionMode::P_AND);
    EXPECT_EQ(list.actions[0]->jumpTag.hash, 0u);
    const auto& sub = static_cast<const ActionListFinishAction&>(*list.actions[0]).list;
    EXPECT_EQ(sub.name.hash, StringHash("goTo").hash);
    ASSERT_EQ(sub.actions.size(), 2u);
    EXPECT_EQ(sub.actions[0]->jumpTag.hash, StringHash("walk").hash);
    EXPECT_EQ(sub.actions[0]->mode, ActionMode::Sequential);
    // One second needs 61 frames of 68 raw: 60 frames make 4080, short of 4096.
    EXPECT_EQ(run(list), 61);
    EXPECT_EQ(log, (std::vector<std::string>{"arrived"}));
    EXPECT_EQ(game->camera.position, psyqo::Vec3::fromRaw(4096, 0, 0));
}

TEST_F(ActionListBuilderTest, UnnamedSublistIsCalledSublist) {
    ActionListBuilder builder(*game, "list");
    // A zero hash gives the sublist the default name "sublist".
    builder.beginSublist(StringHash(0u)).doFunc([] {}).endSublist();
    const auto& sub = static_cast<const ActionListFinishAction&>(*builder.mainList.actions[0]).list;
    EXPECT_STREQ(sub.name.text, "sublist");
}

TEST_F(ActionListBuilderTest, FalseBranchIsSkippedInTheFrameItIsReached) {
    bool condition = false;
    ActionListBuilder builder(*game, "if");
    builder.ifBranch([&] { return condition; }).delay(kSecond).doFunc(logs("inside")).endIf().doFunc(logs("after"));
    ActionList list = builder.takeList();
    // The list holds the IfElseAction and the after step; the branch itself holds its own two
    // steps.
    ASSERT_EQ(list.actions.size(), 2u);
    const auto& branch = static_cast<const IfElseAction&>(*list.actions[0]);
    EXPECT_EQ(branch.ifList.actions.size(), 2u);
    EXPECT_STREQ(branch.ifList.name.text, "if branch");
    // With a false condition the branch is skipped and "after" runs during play, so no updates are
    // needed.
    EXPECT_EQ(run(list), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(ActionListBuilderTest, BranchInsideASublistHoldsItsOwnSteps) {
    // Both values are tried, with the branch opened and closed inside the sublist.
    for (bool condition : {false, true}) {
        log.clear();
        ActionListBuilder builder(*game, "sub if");
        builder.beginSublist("s")
            .doFunc(logs("before"))
            .ifBranch([condition] { return condition; })
            .doFunc(logs("inside"))
            .endIf()
            .doFunc(logs("after"))
            .endSublist();
        ActionList list = builder.takeList();
        run(list);
        const std::vector<std::string> expected =
            condition ? std::vector<std::string>{"before", "inside", "after"}
                      : std::vector<std::string>{"before", "after"};
        EXPECT_EQ(log, expected) << "condition " << condition;
    }
}

TEST_F(ActionListBuilderTest, SublistInsideABranchBelongsToTheBranch) {
    ActionListBuilder builder(*game, "if sub");
    // The sublist is opened and closed inside the branch, so the false condition skips it along
    // with the branch.
    builder.ifBranch([] { return false; }).beginSublist("s").doFunc(logs("inside")).endSublist().endIf();
    ActionList list = builder.takeList();
    ASSERT_EQ(list.actions.size(), 1u);
    run(list);
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionListBuilderTest, NegativeLerpTimeIsReportedAndTheChainGoesOn) {
    ActionListBuilder builder(*game, "lerp");
    testing::internal::CaptureStdout();
    // Raw -2048 is -0.5, and raw -1 prints as -0.00 with two decimals. Each call prints a red
    // error and adds no step, so only the doFunc remains.
    builder.lerp(noop, Fixed::fromRaw(-2048)).lerp(noop, Fixed::fromRaw(-1)).doFunc([] {});
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\33[31mInvalid lerp time: -0.50, should be >=0!\33[0m\n"
              "\33[31mInvalid lerp time: -0.00, should be >=0!\33[0m\n");
    EXPECT_EQ(builder.mainList.actions.size(), 1u);
}

TEST_F(ActionListBuilderTest, FadesRunFromClearToBlackAndBack) {
    std::vector<int32_t> fades;
    ActionListBuilder builder(*game, "fade");
    // Each fade lasts two frames.
    builder.screenFadeOut(kFrame * 2).screenFadeIn(kFrame * 2);
    ActionList list = builder.takeList();
    list.play();
    fades.push_back(game->screenFade.level);
    while (!list.isFinished()) {
        list.update(kFrame);
        fades.push_back(game->screenFade.level);
    }
    // The first value is the level at play; each later value is read after one update.
    EXPECT_EQ(fades, (std::vector<int32_t>{0, 128, 255, 128, 0}));
}

TEST_F(ActionListBuilderTest, FadeOutOfOneSecondEndsOnBlack) {
    ActionListBuilder builder(*game, "fade");
    builder.screenFadeOut(kSecond);
    ActionList list = builder.takeList();
    std::vector<int32_t> fades;
    list.play();
    fades.push_back(game->screenFade.level);
    for (int i = 0; i < 30; ++i) list.update(kFrame);
    fades.push_back(game->screenFade.level);
    while (!list.isFinished()) list.update(kFrame);
    fades.push_back(game->screenFade.level);
    // After 30 frames, 2040 / 4096 of the way: 127.
    EXPECT_EQ(fades, (std::vector<int32_t>{0, 127, 255}));
}

TEST_F(ActionListBuilderTest, SetCameraCopiesThePoseTakenWhenBuilding) {
    CameraTransform pose{psyqo::Vec3::fromRaw(1, 2, 3), {4, 5}};
    ActionListBuilder builder(*game, "camera");
    // The pose is copied when the step is built, so the change to x below does not reach the step.
    builder.setCamera(pose);
    pose.position.x = Fixed::fromRaw(99);
    ActionList list = builder.takeList();
    // The pose is applied in the first update.
    run(list);
    EXPECT_EQ(game->camera.position, psyqo::Vec3::fromRaw(1, 2, 3));
    EXPECT_EQ(game->camera.pitch, 4);
    EXPECT_EQ(game->camera.yaw, 5);
}

}  // namespace
