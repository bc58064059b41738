// The kalimba scene on the real game in the house: the room fades into the
// kalimba screen, Cross fades back to the room before the TV, and a second
// Cross while that fades starts nothing more.
#include <GameHarness.h>
#include <GameInLevel.h>
#include <RecordingAudioManager.h>

#include <engine/core/Random.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

class KalimbaCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Bedroom"));
        audio = std::make_unique<RecordingAudioManager>();
        game().isDreaming = true;
        // The TV's cutscene has started the music in the room (the sound of
        // the house's own, or a stand-in while the house does not load it).
        const int32_t music = game().houseSounds.kalimba ? game().houseSounds.kalimba : registerSound("kv_kalimba.wav");
        game().kalimba.voice = playSFX(SoundHandle(music), 0, kFullVolume, true);
        ASSERT_GE(game().kalimba.voice, 0);
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    void enter() {
        game().playKalimbaEnterCutscene();
        for (int i = 0; i < 200 && Game::isActionListPlaying("kalimba_enter"); ++i) harness.step();
        ASSERT_EQ(game().gameState, GameState::Kalimba);
    }
    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(KalimbaCutscenesTest, TheRoomFadesIntoTheKalimbaScreenAsTheMusicSwells) {
    game().playKalimbaEnterCutscene();
    harness.step();
    EXPECT_FALSE(game().playerControl);
    const VoiceFade& fade = voiceFades[size_t(game().kalimba.voice)];
    EXPECT_TRUE(fade.active);
    EXPECT_TRUE(fade.fadeIn);
    EXPECT_EQ(fade.baseVolume, 5461);
    EXPECT_EQ(fade.topVolume, 16383);
    // One second to black, then the screen.
    harness.step(55);
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_GT(game().screenFade.level, 200);
    harness.step(10);
    EXPECT_EQ(game().gameState, GameState::Kalimba);
    harness.step(40);
    EXPECT_EQ(game().screenFade.level, 0);
    EXPECT_FALSE(Game::isActionListPlaying("kalimba_enter"));
    // The rows scroll apart.
    const int32_t upper = game().kalimba.scroll[0];
    harness.step(5);
    EXPECT_LT(game().kalimba.scroll[0], upper);
}

TEST_F(KalimbaCutscenesTest, CrossLeavesForTheRoomBeforeTheTVAndASecondCrossIsSafe) {
    ASSERT_NO_FATAL_FAILURE(enter());
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying("kalimba_exit"));
    EXPECT_FALSE(voiceFades[size_t(game().kalimba.voice)].fadeIn);
    for (int i = 0; i < 20; ++i) {
        harness.press("Cross");
        harness.step(2);
    }
    EXPECT_EQ(game().gameState, GameState::Kalimba) << "still fading out";
    for (int i = 0; i < 200 && game().gameState == GameState::Kalimba; ++i) {
        harness.press("Cross");
        harness.step();
    }
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_EQ(game().player.position, psyqo::Vec3::fromRaw(-968, 0, -37587));
    EXPECT_EQ(game().player.yaw, -655);
    EXPECT_EQ(game().followCamera.yaw, 972);
    EXPECT_TRUE(game().followCamera.active);
    EXPECT_FALSE(game().playerControl) << "the TV's cutscene gives it back";
}

// A generator state from which the first dream switch-on of the TV tunes
// it to the kalimba picture: of its next two draws, the first within the
// lowest eighth and the second above the lowest quarter. Found with the
// game's own generator, left at that state.
uint32_t kalimbaSeed() {
    for (uint32_t seed = 1;; ++seed) {
        randomState = seed;
        nextRandom();
        const uint32_t s1 = randomState;
        nextRandom();
        const uint32_t s2 = randomState;
        if (s1 <= 0x0FFFFFFFu && s2 > 0x1FFFFFFFu) {
            randomState = seed;
            return seed;
        }
    }
}

TEST_F(KalimbaCutscenesTest, TheTVsKalimbaPictureOpensTheSceneAndLeavingItSwitchesTheTVOff) {
    SefaHouseLevelScript* house = SefaHouseLevelScript::of(game());
    ASSERT_NE(house, nullptr);
    stopVoice(game().kalimba.voice);
    game().kalimba.voice = -1;
    randomState = kalimbaSeed();
    house->playTurnTVCutscene(true);
    for (int i = 0; i < 900 && game().gameState != GameState::Kalimba; ++i) harness.step();
    ASSERT_EQ(game().gameState, GameState::Kalimba);
    ASSERT_GE(game().kalimba.voice, 0);
    harness.step(40);

    harness.press("Cross");
    harness.step();
    harness.press("Cross");
    for (int i = 0; i < 120 && game().gameState == GameState::Kalimba; ++i) harness.step();
    ASSERT_EQ(game().gameState, GameState::Gameplay);
    // 2.5 s before the TV, then the TV's own cutscene switches it off.
    for (int i = 0; i < 400 && !Game::isActionListPlaying("turn_tv"); ++i) harness.step();
    ASSERT_TRUE(Game::isActionListPlaying("turn_tv"));
    for (int i = 0; i < 400 && Game::isActionListPlaying("turn_tv"); ++i) harness.step();
    EXPECT_TRUE(game().playerControl);
    EXPECT_EQ(game().kalimba.voice, -1) << "the kalimba music ends with the picture";
}

}  // namespace
