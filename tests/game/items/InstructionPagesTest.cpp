// The Instructions item on the real game, against a level switch (the debug
// menu's level choice switches from any state): whenever the switch comes,
// it happens whole and leaves the player in control.
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// SetUp leaves the Instructions item just selected in the house level. Each test starts at the
// beginning of the fade toward the pages and steps to the moment it wants before switching.
class InstructionPagesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        game().addItem(KV::Item::Instructions);
        harness.capturing([&] { game().onItemSelected(KV::Item::Instructions); });
    }
    Game& game() { return harness.game(); }

    // The switch the debug menu's level page makes, then play.
    void switchAndPlay() {
        // Targets the spawn named NextLevelDefaultSpawn. The later check compares against the
        // spawner tagged with the level's defaultSpawn.
        harness.capturing(
            [&] { game().switchLevel(StringHash("korum_bw"), StringHash("NextLevelDefaultSpawn"), false); });
        // Waits up to 900 frames for play and the level's start. Because the result is not
        // asserted, a switch that never completes shows up in the checks that follow.
        harness.stepUntil([&] { return game().gameState == GameState::Gameplay && game().levelStarted; }, 900);
        // Long enough for anything left of the item's lists to act.
        harness.step(120);
    }
    void expectSwitchedAndInControl() {
        EXPECT_EQ(game().gameState, GameState::Gameplay);
        EXPECT_EQ(game().level.id, StringHash("korum_bw"));
        EXPECT_TRUE(game().levelStarted);
        EXPECT_FALSE(game().characters.empty()) << "the new level's NPCs";
        // The spawner tagged as the level's default spawn, or the zero vector if none matches.
        const psyqo::Vec3 spawn = [&] {
            for (const Spawner& s : game().level.spawners)
                if (s.tag == game().level.defaultSpawn) return s.position;
            return psyqo::Vec3{};
        }();
        EXPECT_EQ(game().player.position.x, spawn.x) << "at the new level's spawn";
        EXPECT_EQ(game().player.position.z, spawn.z);
        EXPECT_TRUE(game().playerControl);
        // A fade level of zero means no fade is left over the new level.
        EXPECT_EQ(game().screenFade.level, 0);
    }

    GameHarness harness;
};

TEST_F(InstructionPagesTest, ASwitchWhileAPageIsShownLeavesThePlayerInControl) {
    ASSERT_TRUE(harness.stepUntil([&] { return game().mainMenu.state == KVMainMenuScreen::PageShown; }, 300));
    ASSERT_EQ(game().gameState, GameState::MainMenu);
    ASSERT_FALSE(game().playerControl);
    switchAndPlay();
    expectSwitchedAndInControl();
}

TEST_F(InstructionPagesTest, ASwitchDuringTheFadeToThePagesHappensWhole) {
    harness.step(5);
    ASSERT_EQ(game().gameState, GameState::Cutscene) << "still fading out to the pages";
    switchAndPlay();
    expectSwitchedAndInControl();
}

TEST_F(InstructionPagesTest, ASwitchDuringTheFadeBackFromThePagesHappensWhole) {
    // Four pages, each dismissed by Cross. The two frames let the press register before waiting
    // for the next page.
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(harness.stepUntil([&] { return game().mainMenu.state == KVMainMenuScreen::PageShown; }, 300));
        harness.press("Cross");
        harness.step(2);
    }
    ASSERT_TRUE(harness.stepUntil([&] { return game().gameState == GameState::Gameplay; }, 300));
    harness.step(10);
    // Ten frames after Gameplay returns, control is still withheld, which places the switch inside
    // the fade back.
    ASSERT_FALSE(game().playerControl) << "still fading back in";
    switchAndPlay();
    expectSwitchedAndInControl();
}

// With no switch at all, the same four pages return control in the house level.
TEST_F(InstructionPagesTest, ThePagesAloneGiveControlBack) {
    for (int page = 0; page < 4; ++page) {
        ASSERT_TRUE(harness.stepUntil([&] { return game().mainMenu.state == KVMainMenuScreen::PageShown; }, 300));
        harness.press("Cross");
        harness.step(2);
    }
    harness.stepUntil([&] { return game().playerControl; }, 300);
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_TRUE(game().playerControl);
    EXPECT_EQ(game().level.id, StringHash("korum"));
}

}  // namespace
