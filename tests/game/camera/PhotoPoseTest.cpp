// Photo mode's pose on the real game in the snow world: Triangle turns the
// player to the camera with the peace-sign hand (Tori poses along only when
// her animations hold the pose), and leaving photo mode hides the hand again.
#include <GameHarness.h>

#include <gtest/gtest.h>

namespace {

bool handShown(Game& game) {
    for (const ModelPart& part : game.player.model.parts)
        if (part.mesh && part.mesh->name == StringHash("HandPeace.R")) return part.enabled;
    ADD_FAILURE() << "the player's model has no HandPeace.R";
    return false;
}

TEST(PhotoPose, ThePoseShowsThePeaceHandAndLeavingHidesIt) {
    GameHarness harness;
    Game& game = harness.game();
    ASSERT_TRUE(harness.startInLevel("korum_sw"));
    harness.step(5);
    ASSERT_FALSE(handShown(game));

    // Photo mode as the pause menu enters it.
    game.gameState = GameState::PauseMenu;
    game.pauseMenu.page = 0;
    game.pauseMenu.cursor = 1;
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(game.photoMode.active);
    harness.clearLog();
    // She arrives with the camera behind her: the pose first turns her
    // round to face it.
    harness.press("Triangle");
    harness.step(150);
    EXPECT_TRUE(handShown(game));
    EXPECT_FALSE(harness.logged("CameraPose was not found")) << "a character without the pose is skipped";

    harness.press("Start");
    harness.step();
    EXPECT_FALSE(game.photoMode.active);
    EXPECT_EQ(game.gameState, GameState::PauseMenu);
    EXPECT_FALSE(handShown(game));
}

}  // namespace
