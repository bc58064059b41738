// What the player sees at the console, drawn by the real game headless and
// kept as references in tests/game/minigame/reference (shown in docs/testing.md):
// the prompt at the console, the mini-game's title with its logo, a
// moment of play with a score, and the game-over screen.
#include <GameHarness.h>

#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr Angle kFacingTheConsole = 1024;
// From the room, over the player's shoulder at the console and the TV.
const CameraTransform kBehindThePlayer{psyqo::Vec3::fromRaw(400, 900, -36500), {100, -640}};

class ZiboPicturesTest : public testing::Test {
protected:
    ZiboPicturesTest() { harness.drawPixels(); }
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(10);
        ASSERT_TRUE(game().ziboScreen.texture.placed()) << "the house loads the mini-game's picture";
    }
    Game& game() { return harness.game(); }
    // The player before the console, facing it, and Cross: the house opens
    // the prompt.
    void openPrompt() {
        Game& g = game();
        g.player.goToIdle();
        g.player.position = psyqo::Vec3::fromRaw(-900, 0, -37800);
        g.player.yaw = kFacingTheConsole;
        g.player.velocity = {};
        harness.step(30);
        g.followCamera.active = false;
        g.camera.setPose(kBehindThePlayer);
        ASSERT_NE(g.currentInteractionTrigger, -1);
        ASSERT_EQ(g.level.triggers[size_t(g.currentInteractionTrigger)].tag, StringHash("ZIBO"));
        harness.press("Cross");
        harness.step();
        ASSERT_EQ(g.gameState, GameState::ZiboPrompt);
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/minigame", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    GameHarness harness;
};

TEST_F(ZiboPicturesTest, ThePromptAtTheConsole) {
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
    harness.step(30);
    harness.release("Right");
    harness.step(55);
    harness.press("Cross");
    harness.step(6);
    EXPECT_GT(z.fallingY, Fixed::fromInt(50)) << "the item is falling";
    expectPicture("zibo_play");

    ASSERT_TRUE(harness.stepUntil([&] { return z.state == ZiboGameOver; }, 1000));
    harness.step(20);
    expectPicture("zibo_game_over");
}

}  // namespace
