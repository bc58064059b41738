// What the player sees, drawn by the real game headless and compared with
// the pictures kept in tests/game/render/reference (shown in docs/testing.md):
// the house with the player, an NPC and their shadows; the snow world with
// falling snow; the iris half closed; the letterbox with a dialogue; the
// capture effect mid-way; the first-person view; photo mode's caption.
#include <GameHarness.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class GamePicturesTest : public testing::Test {
protected:
    GamePicturesTest() { harness.drawPixels(); }
    // Starts a level the way the game does, from the main menu's state, and
    // waits for gameplay.
    void start(const char* levelName) {
        ASSERT_TRUE(harness.startInLevel(levelName)) << levelName << " did not start";
        harness.step(30);
    }
    // Starts the capture effect breaking the picture up and steps until it
    // has reached the step.
    void breakUpTo(int32_t step) {
        game().gameState = GameState::CaptureEffect;
        game().capture.shrinking = true;
        game().capture.taken = false;
        game().capture.step = 0;
        game().capture.stepChanged = true;
        for (int i = 0; i < 200 && game().capture.step < step; ++i) harness.step();
        ASSERT_EQ(game().capture.step, step);
    }
    // An NPC (the player's twin) beside the player, where the camera shows
    // both.
    void npcBesidePlayer() {
        const psyqo::Vec3 aside = psyqo::Vec3::fromRaw(fixedCos(game().camera.yaw) * 500 / 4096, 0,
                                                       -fixedSin(game().camera.yaw) * 500 / 4096);
        game().spawnCharacter(hashName("SefaTwin"), game().player.position + aside, game().player.yaw + 200,
                              StringHash("Twin"));
        ASSERT_FALSE(game().characters.empty());
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/render", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    Game& game() { return harness.game(); }
    GameHarness harness;
};

TEST_F(GamePicturesTest, HouseWithThePlayerAnNpcAndTheirShadows) {
    start("korum");
    npcBesidePlayer();
    harness.step(20);
    expectPicture("house_gameplay");
}

TEST_F(GamePicturesTest, SnowWorldWithFallingSnow) {
    start("korum_sw");
    // Looking a little up, over the snow field she arrives facing.
    game().followCamera.pitch = 40;
    harness.step(90);
    EXPECT_GT(game().particles.size(), 80u);
    expectPicture("snow_world");
}

TEST_F(GamePicturesTest, IrisHalfClosed) {
    start("korum");
    game().iris.radius = Fixed::fromInt(90);
    harness.step();
    expectPicture("iris_half_closed");
}

TEST_F(GamePicturesTest, LetterboxWithADialogue) {
    start("korum");
    game().letterboxHeight = 0;
    game().letterboxGrowing = true;
    game().dialogueBox.say("The stars are out tonight.");
    game().dialogueBox.open = true;
    harness.step(40);
    EXPECT_EQ(game().letterboxHeight, 36);
    expectPicture("letterbox_dialogue");
}

TEST_F(GamePicturesTest, CaptureEffectMidWay) {
    start("korum");
    breakUpTo(6);
    harness.step();
    expectPicture("capture_midway");
}

TEST_F(GamePicturesTest, CaptureEffectShowsEachStepInTheFrameThatReducesIt) {
    // As the bedtime cutscene draws it: each draw visible to the primitives
    // after it that read video memory, so the stretch shows the reduction
    // its own frame drew, not the last frame's.
    start("korum");
    game().psxGpu.syncAfterDraw = true;
    breakUpTo(6);
    expectPicture("capture_midway");
}

TEST_F(GamePicturesTest, FirstPersonView) {
    start("korum");
    game().groundTime = Fixed::fromInt(2);
    game().setFPSMode(true);
    harness.step(40);
    EXPECT_TRUE(game().firstPersonActive);
    expectPicture("first_person");
}

TEST_F(GamePicturesTest, PhotoModeWithItsCaption) {
    start("korum");
    game().photoMode.active = true;
    game().freeCameraActive = true;
    game().photoMode.captionShown = true;
    harness.step(5);
    expectPicture("photo_mode");
}

}  // namespace
