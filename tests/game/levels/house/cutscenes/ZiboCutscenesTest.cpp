// The console on the real game in the demo house: the prompt taken with yes,
// the start cutscene with the TV off and on, the mini-game handed over, Select
// out through the end cutscene with every voice stopped and every flag back,
// a second visit after a game left early, and Select pressed where it does
// nothing.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <pc/Audio/SoundRegistry.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

const StringHash kList = "zibo_cutscene";
// The start list's steps: 30 with the walk to the TV, whose parallel pair
// is two markers rather than steps; the nine steps of the walk and the
// switch-on are left out when the TV is on. The end list has 13.
constexpr size_t kStartStepsTvOff = 28;
constexpr size_t kStartStepsTvOn = 19;
constexpr size_t kEndSteps = 13;

class ZiboCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
        audio = std::make_unique<RecordingAudioManager>();
        // The mini-game's music as recordable sounds, whatever the house
        // loaded into the slots.
        ZiboSounds& s = game().ziboScreen.sounds;
        s.title = registerSound("sounds/zibo_title.wav");
        s.gameplay = registerSound("sounds/zibo_gameplay.wav");
        s.game_over = registerSound("sounds/zibo_game_over.wav");
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    SefaHouseLevelScript& house() {
        SefaHouseLevelScript* h = SefaHouseLevelScript::of(game());
        EXPECT_NE(h, nullptr);
        return *h;
    }
    size_t steps() {
        auto it = playingActionLists.find(kList);
        return it == playingActionLists.end() ? 0 : it->second.actions.size();
    }
    // The prompt as the console opens it, then yes.
    void sayYes() {
        game().gameState = GameState::ZiboPrompt;
        game().prompt.choice = 0;
        game().prompt.slide = Fixed::fromInt(8);
        game().prompt.slideMode = 0;
        harness.step(10);
        harness.press("Cross");
        harness.step();
    }
    void playUntilTheMiniGame() {
        ASSERT_TRUE(harness.stepUntil([&] { return game().gameState == GameState::ZiboGame; }, 3000));
    }
    void leaveAndStandUp() {
        harness.press("Select");
        harness.step();
        EXPECT_EQ(game().gameState, GameState::Gameplay);
        EXPECT_TRUE(Game::isActionListPlaying(kList));
        EXPECT_EQ(steps(), kEndSteps);
        ASSERT_TRUE(harness.stepUntil([&] { return !Game::isActionListPlaying(kList); }, 2000));
    }
    void expectControlBack() {
        Game& g = game();
        EXPECT_EQ(g.gameState, GameState::Gameplay);
        EXPECT_TRUE(g.playerControl);
        EXPECT_TRUE(g.followCamera.active);
        EXPECT_TRUE(g.collisionEnabled);
        EXPECT_FALSE(g.holdingGamepad);
        EXPECT_EQ(g.followCamera.yaw, 860);
        EXPECT_EQ(g.ziboScreen.titleVoice, -1);
        EXPECT_EQ(g.ziboScreen.gameOverVoice, -1);
        EXPECT_EQ(g.ziboScreen.gameplayVoice, -1);
        const StaticObject& pad = g.level.getObjectByTag(hashName("Gamepad"), "Gamepad");
        EXPECT_EQ(pad.position, g.gamepadRestPosition) << "the gamepad is put back where it was";
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(ZiboCutscenesTest, WithTheTvOffThePlayerWalksToItSwitchesItOnThenSitsDownAndPlays) {
    const psyqo::Vec3 padAtRest = game().level.getObjectByTag(hashName("Gamepad"), "Gamepad").position;
    house().tvOn = false;
    sayYes();
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    ASSERT_TRUE(Game::isActionListPlaying(kList));
    EXPECT_EQ(steps(), kStartStepsTvOff);
    EXPECT_FALSE(game().playerControl);
    EXPECT_FALSE(game().collisionEnabled);
    EXPECT_FALSE(game().followCamera.active);
    EXPECT_EQ(audio->timesPlayed("sounds/kv_tv_on.wav"), 0u);

    playUntilTheMiniGame();
    Game& g = game();
    EXPECT_TRUE(g.holdingGamepad);
    EXPECT_EQ(g.gamepadRestPosition, padAtRest);
    EXPECT_FALSE(g.playerControl);
    EXPECT_FALSE(g.collisionEnabled);
    EXPECT_FALSE(g.followCamera.active);
    EXPECT_EQ(g.player.position, g.level.getPointByTag(hashName("HideSefaBed"), "HideSefaBed").position);
    for (const LevelCamera& c : g.level.cameras)
        if (c.tag.hash == hashName("TV")) {
            EXPECT_EQ(g.camera.position, c.transform.position) << "the camera ends inside the TV";
        }
    EXPECT_EQ(g.ziboScreen.state, ZiboTitle);
    EXPECT_NE(g.ziboScreen.titleVoice, -1);
    EXPECT_EQ(audio->timesPlayed("sounds/zibo_title.wav"), 1u);
    harness.step(3);
    EXPECT_EQ(audio->timesPlayed("sounds/zibo_title.wav"), 1u) << "the title screen keeps the music the cutscene started";
    EXPECT_EQ(g.ziboScreen.frameCounter, 3);

    leaveAndStandUp();
    expectControlBack();
}

TEST_F(ZiboCutscenesTest, WithTheTvOnTheWalkAndTheSwitchOnAreLeftOut) {
    house().tvOn = true;
    sayYes();
    EXPECT_EQ(steps(), kStartStepsTvOn);
    playUntilTheMiniGame();
    EXPECT_EQ(game().ziboScreen.state, ZiboTitle);
}

TEST_F(ZiboCutscenesTest, SelectOnTheMiniGamesFirstFrameRunsTheWholeEndList) {
    house().tvOn = true;
    sayYes();
    ASSERT_TRUE(harness.stepUntil([&] { return game().gameState == GameState::ZiboGame; }, 3000));
    EXPECT_EQ(game().ziboScreen.frameCounter, 0);
    leaveAndStandUp();
    expectControlBack();
}

TEST_F(ZiboCutscenesTest, LeavingDuringPlayStopsTheGameplayMusic) {
    house().tvOn = true;
    sayYes();
    playUntilTheMiniGame();
    harness.press("Cross");
    ASSERT_TRUE(harness.stepUntil([&] { return game().ziboScreen.state == ZiboPlaying; }, 200));
    harness.step(2);
    EXPECT_NE(game().ziboScreen.gameplayVoice, -1);
    leaveAndStandUp();
    expectControlBack();
}

TEST_F(ZiboCutscenesTest, SelectDuringTheStartCutsceneChangesNothing) {
    house().tvOn = true;
    sayYes();
    harness.step(60);
    harness.press("Select");
    harness.step();
    EXPECT_TRUE(Game::isActionListPlaying(kList));
    EXPECT_FALSE(game().playerControl);
    playUntilTheMiniGame();
    EXPECT_EQ(game().ziboScreen.state, ZiboTitle);
}

// The console hands over to the title screen on every visit; the ready count
// of a game left early is not started over, so the next game's is the rest
// of it.
TEST_F(ZiboCutscenesTest, ASecondVisitOpensOnTheTitleAndGoesOnWithTheReadyCountLeft) {
    house().tvOn = true;
    sayYes();
    playUntilTheMiniGame();
    harness.press("Cross");
    harness.step(20);
    ASSERT_EQ(game().ziboScreen.state, ZiboReady);
    leaveAndStandUp();
    // Counted up to the frame of the Select that left.
    const int32_t counted = game().ziboScreen.readyFrames;
    ASSERT_GT(counted, 0);

    house().tvOn = true;
    sayYes();
    playUntilTheMiniGame();
    EXPECT_EQ(game().ziboScreen.state, ZiboTitle);
    EXPECT_EQ(game().ziboScreen.frameCounter, 0);
    EXPECT_FALSE(game().ziboScreen.logoShown);
    harness.press("Cross");
    harness.step();
    ASSERT_EQ(game().ziboScreen.state, ZiboReady);
    int frames = 0;
    while (game().ziboScreen.state == ZiboReady && frames < 100) {
        harness.step();
        ++frames;
    }
    EXPECT_EQ(frames, 71 - counted);
}

TEST_F(ZiboCutscenesTest, ALevelWithoutTheTvCameraThrowsAndPlaysNothing) {
    ASSERT_TRUE(harness.switchToLevel("korum_bw"));
    try {
        game().playZiboStartCutscene();
        FAIL() << "no throw";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "getCameraByTag: not found: TV(" + std::to_string(int32_t(hashName("TV"))) + ")");
    }
    EXPECT_FALSE(Game::isActionListPlaying(kList));
}

}  // namespace
