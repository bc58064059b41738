// The registry of playing lists and its per-frame pass, with lists of small
// logging steps: order by name hash, lists played and stopped by steps of
// the pass, and the erase at the end of the pass.
#include <characters/actions/DelayAction.h>
#include <characters/actions/DoAction.h>
#include <characters/actions/PlayingActionLists.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class PlayingActionListsTest : public testing::Test {
protected:
    // The registry and current-list pointer are globals; clearing them keeps a failing or throwing
    // test from leaving lists playing in the next test.
    void TearDown() override {
        playingActionLists.clear();
        currentActionList = nullptr;
    }

    // A list of steps; "wait" holds the list until the next frame's pass,
    // "long" for ten seconds; anything else is a step that logs its word
    // with the frame it ran in.
    ActionList list(StringHash name, std::vector<std::string> steps) {
        ActionList l(name);
        for (const std::string& s : steps) {
            if (s == "wait" || s == "long")
                l.addAction(eastl::make_unique<DelayAction>(s == "wait" ? kFrame * 2 : Fixed::fromRaw(40960)), {},
                            ActionMode::Sequential);
            else
                l.addAction(eastl::make_unique<DoAction>([this, s] { log.push_back(s + "@" + std::to_string(frame)); }),
                            {}, ActionMode::Sequential);
        }
        return l;
    }
    // The callback step comes first, then the logging and delay steps of `after`, moved over from
    // a second list built by list().
    ActionList withStep(StringHash name, std::function<void()> step, std::vector<std::string> after = {}) {
        ActionList l = list(name, {});
        l.addAction(eastl::make_unique<DoAction>([step] { step(); }), {}, ActionMode::Sequential);
        ActionList rest = list(name, after);
        for (auto& a : rest.actions) l.actions.push_back(std::move(a));
        return l;
    }
    // Steps log the frame number before the increment, so everything run in the first pass logs
    // @0.
    void pass() {
        updatePlayingActionLists(kFrame);
        ++frame;
    }

    std::vector<std::string> log;
    int frame = 0;
};

// "a" hashes below "b", and "b" below "c".
static_assert(hashName("a") < hashName("b") && hashName("b") < hashName("c"));

TEST_F(PlayingActionListsTest, ListsRunInAscendingHashOrderWhateverTheOrderTheyWerePlayedIn) {
    playActionList(list("c", {"c1", "wait", "c2"}));
    playActionList(list("a", {"a1", "wait", "a2"}));
    playActionList(list("b", {"b1"}));
    EXPECT_TRUE(isActionListPlaying("b"));
    pass();
    pass();
    // Pass 0 runs a1 and a waits, b1 and b finishes, then c1 and c waits; pass 1 resumes a and
    // then c, both end, and the registry is empty.
    EXPECT_EQ(log, (std::vector<std::string>{"a1@0", "b1@0", "c1@0", "a2@1", "c2@1"}));
    EXPECT_TRUE(playingActionLists.empty());
}

TEST_F(PlayingActionListsTest, ListOfInstantStepsRunsAndLeavesInOnePass) {
    playActionList(list("a", {"x", "y"}));
    pass();
    EXPECT_EQ(log, (std::vector<std::string>{"x@0", "y@0"}));
    EXPECT_FALSE(isActionListPlaying("a"));
}

TEST_F(PlayingActionListsTest, ListPlayedByAStepStartsThisPassOnlyWhenItsNameComesLater) {
    playActionList(withStep("b", [this] {
        playActionList(list("c", {"later name"}));
        playActionList(list("a", {"earlier name"}));
    }));
    pass();
    // Played from b's step, c sorts after b and still runs in the same pass; a sorts before b, so
    // its first update is the next pass.
    EXPECT_EQ(log, (std::vector<std::string>{"later name@0"}));
    EXPECT_TRUE(isActionListPlaying("a"));
    pass();
    EXPECT_EQ(log, (std::vector<std::string>{"later name@0", "earlier name@1"}));
}

TEST_F(PlayingActionListsTest, PlayingANameThatPlaysThrowsAndKeepsTheFirst) {
    playActionList(list("a", {"first"}));
    ActionList second = list("a", {"second"});
    testing::internal::CaptureStdout();
    EXPECT_THROW(playActionList(std::move(second)), std::runtime_error);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Action List with name a is already playing\n");
    // The refused list still holds its step, so the failed play did not take the steps from it.
    EXPECT_EQ(second.actions.size(), 1u);
    pass();
    EXPECT_EQ(log, (std::vector<std::string>{"first@0"}));
}

TEST_F(PlayingActionListsTest, StoppingOutsideThePassErasesAtOnceAndAnUnknownNameThrows) {
    playActionList(list("a", {"wait", "never"}));
    pass();
    // Outside a pass the stop erases the list at once, so the second stop finds no such name; the
    // delayed step never runs.
    stopActionList("a");
    EXPECT_FALSE(isActionListPlaying("a"));
    try {
        stopActionList("a");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Action list with this name is not playing");
    }
    pass();
    EXPECT_TRUE(log.empty());
}

TEST_F(PlayingActionListsTest, ListThatStopsItselfIsNotUpdatedAgainAndLeavesAtTheEndOfThePass) {
    playActionList(withStep("a", [this] {
        stopActionList("a");
        // Inside the pass the stop only marks the list: it still counts as playing here, its
        // "never" step is skipped, and it is erased when the pass ends.
        EXPECT_TRUE(isActionListPlaying("a"));
    }, {"never"}));
    pass();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(isActionListPlaying("a"));
}

TEST_F(PlayingActionListsTest, FinishedListCanStillBeStoppedDuringThePassButNotAfter) {
    playActionList(list("a", {"done"}));
    // a sorts before b and finishes first, yet b can still stop it because finished lists are
    // erased only at the end of the pass; after the pass a second stop throws.
    playActionList(withStep("b", [] { stopActionList("a"); }));
    pass();
    EXPECT_FALSE(isActionListPlaying("a"));
    EXPECT_THROW(stopActionList("a"), std::runtime_error);
}

TEST_F(PlayingActionListsTest, ListPlayedAndStoppedInOnePassNeverRuns) {
    playActionList(withStep("a", [this] {
        playActionList(list("c", {"never"}));
        stopActionList("c");
    }));
    pass();
    pass();
    // The list played and stopped in the same step is never updated, in this pass or the next.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(isActionListPlaying("c"));
}

TEST_F(PlayingActionListsTest, StoppedNamePlayedAgainFromAStepStartsTheNewList) {
    playActionList(list("notification", {"old", "long", "old never"}));
    pass();
    playActionList(withStep("a", [this] {
        stopActionList("notification");
        playActionList(list("notification", {"new"}));
        EXPECT_TRUE(isActionListPlaying("notification"));
    }));
    pass();
    EXPECT_TRUE(isActionListPlaying("notification"));
    pass();
    // The replacement first logs at frame 2, in the pass after the one that played it; the old
    // list's remaining step never runs.
    EXPECT_EQ(log, (std::vector<std::string>{"old@0", "new@2"}));
    EXPECT_FALSE(isActionListPlaying("notification"));
}

TEST_F(PlayingActionListsTest, SecondReplacementInOnePassThrows) {
    playActionList(list("n", {"wait", "wait"}));
    pass();
    bool threw = false;
    playActionList(withStep("a", [this, &threw] {
        stopActionList("n");
        playActionList(list("n", {"new"}));
        try {
            playActionList(list("n", {"newer"}));
        } catch (const std::runtime_error&) {
            threw = true;
        }
    }));
    // Capturing stdout keeps the printed message of the refused third play out of the test output.
    testing::internal::CaptureStdout();
    pass();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(threw);
    pass();
    // Only the first replacement ran; the refused "newer" list left no trace.
    EXPECT_EQ(log, (std::vector<std::string>{"new@2"}));
}

TEST_F(PlayingActionListsTest, StepExceptionEndsThePassWithoutLeavingItOpen) {
    playActionList(withStep("a", [] { throw std::runtime_error("step failed"); }));
    playActionList(list("b", {"wait", "never"}));
    EXPECT_THROW(pass(), std::runtime_error);
    // The exception leaves the pass, yet currentActionList is reset, so the stop below counts as
    // outside a pass and erases b at once.
    EXPECT_EQ(currentActionList, nullptr);
    stopActionList("b");
    EXPECT_FALSE(isActionListPlaying("b"));
}

}  // namespace
