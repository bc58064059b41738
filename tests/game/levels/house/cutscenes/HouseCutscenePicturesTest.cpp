// What the player sees of the bedtime and desk cutscenes, drawn by the real
// game headless and compared with the pictures kept in
// tests/game/levels/house/cutscenes/reference (shown in docs/testing.md): the
// bedtime countdown over the view of the bed, and the player seated at the
// desk behind the wobbling iris.
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class HouseCutscenePicturesTest : public testing::Test {
protected:
    HouseCutscenePicturesTest() { harness.drawPixels(); }
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result =
            reference::compareWithReference(harness.frame(), "game/levels/house/cutscenes", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    Game& game() { return harness.game(); }
    GameHarness harness;
};

TEST_F(HouseCutscenePicturesTest, TheBedtimeCountdown) {
    Game& g = game();
    g.playGoToBedCutscene();
    ASSERT_TRUE(harness.stepUntil([&] { return g.bedCountdown.active && g.bedCountdown.value == 2; }, 900));
    harness.step(5);
    ASSERT_TRUE(g.bedCountdown.visible);
    expectPicture("bedtime_countdown");
}

TEST_F(HouseCutscenePicturesTest, ThePlayerSeatedAtTheDesk) {
    Game& g = game();
    SefaHouseLevelScript::of(g)->playSitAtChairCutscene();
    ASSERT_TRUE(harness.stepUntil([&] { return g.player.atDesk != 0; }, 900));
    harness.step(10);
    expectPicture("seated_at_desk");
}

}  // namespace
