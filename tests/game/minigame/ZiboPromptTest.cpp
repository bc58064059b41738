// The console's prompt on the real game: Up and Down move the choice with a
// click and slide the legend in or out, both together do nothing, and Cross
// takes the choice: the instruction music fades out, the select sound plays,
// and "play" starts the console's cutscene.
#include <GameHarness.h>
#include <LoopingAudioManager.h>

#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/SoundRegistry.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test starts with the prompt already open and the played list empty, so every count and flag
// checked belongs to that test's own presses.
class ZiboPromptTest : public testing::Test {
protected:
    // The audio manager is created only after five frames in the level, and openPrompt then clears
    // what it recorded.
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
        audio = std::make_unique<LoopingAudioManager>();
        openPrompt();
    }
    // The prompt as the console opens it, with its music on a voice.
    void openPrompt() {
        // Safe to call again mid-test: it overwrites the prompt fields and starts a fresh music
        // voice, which is how the loop cases and the second exit reopen the prompt. Choice 0 is
        // play and 1 is do-not-play, with the legend starting 8 pixels out.
        Game& g = game();
        g.gameState = GameState::ZiboPrompt;
        g.prompt.choice = 0;
        g.prompt.slide = Fixed::fromInt(8);
        g.prompt.slideMode = 0;
        // A voice of -1 means the music got none; the fade checks index voiceFades by this voice,
        // so the test stops here.
        g.prompt.musicVoice = playSFX(SoundHandle(registerSound("sounds/kv_zibo_instr_music.wav")), 0, kFullVolume, false);
        ASSERT_NE(g.prompt.musicVoice, -1);
        // Two frames let the prompt settle, and clearing afterwards keeps the music's own start
        // out of every count.
        harness.step(2);
        audio->played.clear();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    // All the buttons are pressed before one step, so they land on the same frame, as the
    // Up-and-Down test needs.
    void pressAll(std::initializer_list<const char*> buttons) {
        for (const char* b : buttons) harness.press(b);
        harness.step();
    }
    // Counts entries containing the stem anywhere in their file name.
    size_t played(const std::string& stem) const {
        size_t n = 0;
        for (const std::string& f : audio->played) n += f.find(stem) != std::string::npos;
        return n;
    }

    GameHarness harness;
    std::unique_ptr<LoopingAudioManager> audio;
};

TEST_F(ZiboPromptTest, TheLegendSlidesInForPlayAndOutForDoNotPlay) {
    harness.step(30);
    EXPECT_EQ(game().prompt.slide.raw(), 0) << "slid in";
    pressAll({"Down"});
    EXPECT_EQ(game().prompt.choice, 1);
    EXPECT_EQ(game().prompt.slideMode, 2);
    EXPECT_EQ(played("cursor_move"), 1u);
    harness.step(30);
    // Raw values use 4096 per pixel, so -32768 is -8 pixels, mirroring the 8 the prompt opened
    // with.
    EXPECT_EQ(game().prompt.slide.raw(), -32768) << "slid out 8 pixels";
    pressAll({"Up"});
    EXPECT_EQ(game().prompt.choice, 0);
    EXPECT_EQ(game().prompt.slideMode, 0);
    EXPECT_EQ(played("cursor_move"), 2u);
    EXPECT_EQ(game().gameState, GameState::ZiboPrompt);
}

TEST_F(ZiboPromptTest, UpAndDownTogetherChangeNothingAndMakeNoSound) {
    pressAll({"Up", "Down"});
    EXPECT_EQ(game().prompt.choice, 0);
    EXPECT_EQ(game().prompt.slideMode, 0);
    EXPECT_TRUE(audio->played.empty());
}

TEST_F(ZiboPromptTest, CrossTakesTheChoiceFadesTheMusicAndPlaysTheSelectSound) {
    struct Case {
        int32_t choice;
        bool cutscene;
    } const cases[] = {{1, false}, {0, true}};
    for (const Case& c : cases) {
        // Each case reopens the prompt because the case before it left for gameplay.
        openPrompt();
        game().prompt.choice = c.choice;
        // Taken before the press, since leaving the prompt may change its fields.
        const int voice = game().prompt.musicVoice;
        pressAll({"Cross"});
        EXPECT_EQ(game().gameState, GameState::Gameplay) << "choice " << c.choice;
        EXPECT_EQ(played("cursor_select"), 1u) << "choice " << c.choice;
        // Both choices fade the music out, and only play starts the cutscene and takes control
        // from the player.
        EXPECT_TRUE(voiceFades[size_t(voice)].active) << "choice " << c.choice;
        EXPECT_FALSE(voiceFades[size_t(voice)].fadeIn) << "choice " << c.choice;
        EXPECT_EQ(Game::isActionListPlaying("zibo_cutscene"), c.cutscene) << "choice " << c.choice;
        EXPECT_EQ(game().playerControl, !c.cutscene) << "choice " << c.choice;
    }
}

TEST_F(ZiboPromptTest, TheFadedMusicIsStoppedOnceItsFadeIsOverAndItsVoiceIsFreeAgain) {
    const int voice = game().prompt.musicVoice;
    const int32_t music = voiceSoundIds[size_t(voice)];
    game().prompt.choice = 1;
    pressAll({"Cross"});
    harness.step(50);
    // After 50 frames the fade is still running, and the voice still holds the music.
    EXPECT_TRUE(audio->stopped.empty()) << "still fading";
    EXPECT_EQ(voiceSoundIds[size_t(voice)], music);
    harness.step(20);
    ASSERT_EQ(audio->stopped.size(), 1u);
    EXPECT_EQ(audio->stopped[0], music);
    // The stop and the freeing of the voice come on different frames, so one more step is needed
    // before the voice reads -1.
    harness.step();
    EXPECT_EQ(voiceSoundIds[size_t(voice)], -1) << "the voice is free for other sounds";
}

// The first music is only 10 frames into its fade, so the reopened prompt must get another voice.
// The second exit stops the first music at once, and the second music is stopped only when its own
// fade ends.
TEST_F(ZiboPromptTest, LeavingAgainWhileTheLastMusicStillFadesStopsItAtOnce) {
    const int first = game().prompt.musicVoice;
    const int32_t firstMusic = voiceSoundIds[size_t(first)];
    game().prompt.choice = 1;
    pressAll({"Cross"});
    harness.step(10);
    openPrompt();
    ASSERT_NE(game().prompt.musicVoice, first);
    game().prompt.choice = 1;
    pressAll({"Cross"});
    ASSERT_EQ(audio->stopped.size(), 1u);
    EXPECT_EQ(audio->stopped[0], firstMusic);
    harness.step(70);
    EXPECT_EQ(audio->stopped.size(), 2u) << "the second music is stopped after its own fade";
}

}  // namespace
