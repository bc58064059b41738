// What the player sees at the console, drawn by the real game headless and
// kept as references in tests/game/minigame/reference (shown in the README):
// the prompt over the dimmed room, the mini-game's title with its logo, a
// moment of play with a score, and the game-over screen.
#include <GameHarness.h>

#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class ZiboPicturesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(10);
        ASSERT_TRUE(game().ziboScreen.texture.placed()) << "the house loads the mini-game's picture";
    }
    Game& game() { return harness.game(); }
    void openPrompt() {
        game().player.goToIdle();
        game().gameState = GameState::ZiboPrompt;
        game().prompt.choice = 0;
        game().prompt.slide = Fixed::fromInt(8);
        game().prompt.slideMode = 0;
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/minigame", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    GameHarness harness;
};

TEST_F(ZiboPicturesTest, ThePromptOverTheDimmedRoom) {
    openPrompt();
    harness.step(30);
    expectPicture("zibo_prompt");
}

TEST_F(ZiboPicturesTest, TheTitleAMomentOfPlayAndGameOver) {
    openPrompt();
    harness.step(2);
    harness.press("Cross");
    ASSERT_TRUE(harness.stepUntil([&] { return game().gameState == GameState::ZiboGame; }, 3000));
    ZiboScreen& z = game().ziboScreen;
    z.highScore = 2310;
    harness.step(230);
    EXPECT_EQ(z.state, ZiboTitle);
    expectPicture("zibo_title");

    harness.press("Cross");
    ASSERT_TRUE(harness.stepUntil([&] { return z.state == ZiboPlaying; }, 100));
    z.score = 1310;
    harness.hold("Right");
    harness.step(40);
    harness.release("Right");
    harness.press("Cross");
    harness.step(8);
    expectPicture("zibo_play");

    ASSERT_TRUE(harness.stepUntil([&] { return z.state == ZiboGameOver; }, 1000));
    harness.step(20);
    expectPicture("zibo_game_over");
}

}  // namespace
