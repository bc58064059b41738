// The title screen and the instruction pages on the real game, headless:
// from the first frame after the start-up load to the switch to the house,
// the pages opened again from the Instructions item, and the menu's files.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <pc/Audio/AudioManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/SoundRegistry.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Screen = KVMainMenuScreen;

size_t playedEnding(const RecordingAudioManager& audio, const std::string& name) {
    size_t n = 0;
    for (const std::string& f : audio.played) n += f.size() >= name.size() && f.ends_with(name);
    return n;
}

class TitleScreenTest : public ::testing::Test {
protected:
    Game& game() { return harness.game(); }
    Screen& screen() { return harness.game().mainMenu; }
    // A button pressed in the next frame, then that frame and one more run
    // (a button needs a frame up before it can be pressed again).
    void tap(const char* action) {
        harness.press(action);
        harness.step(2);
    }
    const CachedTexture* cached(const char* name) {
        auto it = game().resourceCache.textures.find(hashName(name));
        return it == game().resourceCache.textures.end() ? nullptr : &it->second;
    }
    bool soundCached(const char* name) { return game().resourceCache.sounds.contains(hashName(name)); }

    GameHarness harness;
};

class TitleScreenAudioTest : public TitleScreenTest {
protected:
    void SetUp() override {
        harness.prepare();
        audio = std::make_unique<RecordingAudioManager>();
        harness.step();
    }
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(TitleScreenAudioTest, TitleWithItsFilesAndMusicOnTheFirstFrame) {
    EXPECT_EQ(game().gameState, GameState::MainMenu);
    EXPECT_EQ(screen().state, Screen::Title);
    EXPECT_TRUE(game().cdLoader.queue.empty());
    ASSERT_NE(cached("inst_screen_text.tim"), nullptr);
    EXPECT_EQ(screen().instructionsTexture, &cached("inst_screen_text.tim")->texture);
    ASSERT_NE(cached("kv_main_menu_logo.tim"), nullptr);
    EXPECT_EQ(screen().logoTexture, &cached("kv_main_menu_logo.tim")->texture);
    EXPECT_EQ(screen().menuTexture, &cached("kv_main_menu.tim")->texture);
    EXPECT_EQ(playedEnding(*audio, "kv_main_menu.wav"), 1u);
    ASSERT_GE(screen().musicVoice, 0);
    ASSERT_LT(screen().musicVoice, kVoiceCount);
    const VoiceFade& fade = voiceFades[size_t(screen().musicVoice)];
    EXPECT_TRUE(fade.active);
    EXPECT_TRUE(fade.fadeIn);
    EXPECT_EQ(fade.baseVolume, 0);
    EXPECT_EQ(fade.topVolume, kFullVolume);
    EXPECT_EQ(fade.duration, 40960);
}

TEST_F(TitleScreenAudioTest, UpAndDownWrapAndTheDimmedEntriesRefuse) {
    struct Step {
        const char* button;
        int32_t cursor;
        const char* sound;
    };
    const Step steps[] = {
        {"Up", 2, "kv_cursor_move.wav"},     {"Cross", 2, "kv_cursor_error.wav"},
        {"Down", 0, "kv_cursor_move.wav"},   {"Down", 1, "kv_cursor_move.wav"},
        {"Start", 1, "kv_cursor_error.wav"}, {"Up", 0, "kv_cursor_move.wav"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        audio->played.clear();
        tap(s.button);
        EXPECT_EQ(screen().cursor, s.cursor);
        EXPECT_EQ(screen().state, Screen::Title);
        ASSERT_EQ(audio->played.size(), 1u);
        EXPECT_EQ(playedEnding(*audio, s.sound), 1u);
    }
}

// The pages with Cross and Start pressed on every other frame from the first
// Cross on: each page is shown whole before it leaves, nothing is skipped,
// and each page's arrival is heard once.
TEST_F(TitleScreenAudioTest, FourPagesWithTheirDissolvesAndGapsEvenUnderAHammeredPad) {
    std::vector<std::pair<int32_t, int32_t>> visited;  // (page, state) in the order seen
    for (int frame = 0; frame < 600 && screen().page < Screen::kPageCount; ++frame) {
        if (frame % 2 == 0) {
            harness.press("Cross");
            if (frame % 4 == 0) harness.press("Start");
        }
        harness.step();
        const std::pair<int32_t, int32_t> now{screen().page, screen().state};
        if (visited.empty() || visited.back() != now) visited.push_back(now);
    }
    using S = Screen::State;
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, S::PageEntering}, {0, S::PageShown}, {0, S::PageLeaving}, {1, S::PageGap},
        {1, S::PageEntering}, {1, S::PageShown}, {1, S::PageLeaving}, {2, S::PageGap},
        {2, S::PageEntering}, {2, S::PageShown}, {2, S::PageLeaving}, {3, S::PageGap},
        {3, S::PageEntering}, {3, S::PageShown}, {3, S::PageLeaving}, {4, S::PageLeaving},
    };
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(playedEnding(*audio, "kv_instr.wav"), 4u);
    EXPECT_EQ(playedEnding(*audio, "kv_cursor_move.wav"), 0u);
    EXPECT_TRUE(screen().dissolveCells.empty());
    // After the last page the game starts in the house.
    for (int frame = 0; frame < 120 && game().gameState == GameState::MainMenu; ++frame) harness.step();
    EXPECT_EQ(game().gameState, GameState::LevelTransition);
    EXPECT_EQ(game().pendingLevel, StringHash("korum"));
}

TEST_F(TitleScreenAudioTest, EachDissolveTakesAboutHalfASecond) {
    tap("Cross");
    int entering = 2;  // the tap's two frames
    while (screen().state == Screen::PageEntering) {
        harness.step();
        ++entering;
    }
    EXPECT_EQ(screen().state, Screen::PageShown);
    EXPECT_EQ(entering, 29);
    harness.press("Cross");
    int leaving = 0;
    while (screen().state != Screen::PageGap) {
        harness.step();
        ++leaving;
    }
    EXPECT_EQ(leaving, 29);
    int gap = 0;
    while (screen().state == Screen::PageGap) {
        harness.step();
        ++gap;
    }
    EXPECT_EQ(gap, 16);
}

TEST_F(TitleScreenAudioTest, InstructionsItemShowsThePagesAndFadesBackIntoPlay) {
    // What choosing the Instructions item does once its fade-out ended.
    game().gameState = GameState::MainMenu;
    screen().instructionsOnly = true;
    audio->played.clear();
    screen().onEnter(game());
    EXPECT_EQ(screen().state, Screen::PageEntering);
    EXPECT_EQ(playedEnding(*audio, "kv_instr.wav"), 1u);
    for (int frame = 0; frame < 600 && game().gameState == GameState::MainMenu; ++frame) {
        if (screen().state == Screen::PageShown) harness.press("Cross");
        harness.step();
    }
    ASSERT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_EQ(playedEnding(*audio, "kv_main_menu.wav"), 0u) << "no title music for the pages alone";
    EXPECT_EQ(playedEnding(*audio, "kv_instr.wav"), 4u);
    // Black at the end of the last page, and no control until the fade is over.
    EXPECT_GT(game().screenFade.level, 240);
    EXPECT_FALSE(game().playerControl);
    EXPECT_TRUE(Game::isActionListPlaying("return_to_gameplay"));
    int frames = 0;
    while (!game().playerControl && frames < 120) {
        harness.step();
        ++frames;
    }
    // One second of fade-in, then control comes back.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 62);
    EXPECT_EQ(game().screenFade.level, 0);
    EXPECT_EQ(game().pendingLevel, StringHash()) << "the pages alone switch no level";
}

// Every voice busy: the title's music gets no voice, and the fade and the
// stop the screen asks for with that -1 touch no voice.
class BusyVoices : public RecordingAudioManager {
public:
    bool isSoundActive(int) override { return true; }
};

TEST(TitleScreenVoices, MusicWithoutAVoiceTouchesNoVoice) {
    GameHarness harness;
    harness.prepare();
    BusyVoices audio;
    for (int v = 0; v < kVoiceCount; ++v) voiceSoundIds[size_t(v)] = 100 + v;
    const auto idsBefore = voiceSoundIds;
    harness.step();
    EXPECT_EQ(harness.game().mainMenu.musicVoice, -1);
    EXPECT_TRUE(harness.logged("[ERROR] playSFX: failed to find free voice"));
    EXPECT_TRUE(harness.logged("setVoiceFade: wrong SPU channel: -1"));
    for (const VoiceFade& f : voiceFades) EXPECT_FALSE(f.active);
    EXPECT_EQ(voiceSoundIds, idsBefore);
    harness.press("Cross");
    harness.step();
    EXPECT_EQ(harness.game().mainMenu.state, KVMainMenuScreen::PageEntering);
    EXPECT_EQ(voiceSoundIds, idsBefore);
}

// With the real audio device: after the pages the title's pictures, its
// music's cache entry and its sound buffer are all given back.
TEST_F(TitleScreenTest, TheMenusOwnFilesAreReleasedWhenTheGameStarts) {
    harness.prepare();
    harness.step();
    const AudioManager& manager = game().audioManager;
    ASSERT_NE(cached("kv_main_menu_logo.tim"), nullptr);
    ASSERT_TRUE(soundCached("sounds/kv_main_menu.vag"));
    const std::string musicPath =
        registeredSoundPath(game().resourceCache.sounds.at(hashName("sounds/kv_main_menu.vag")).handle);
    EXPECT_NE(manager.getBufferCache().find(musicPath), nullptr) << "the music is playing";
    for (int frame = 0; frame < 600 && screen().page < Screen::kPageCount; ++frame) {
        if (screen().state == Screen::Title || screen().state == Screen::PageShown) harness.press("Cross");
        harness.step();
    }
    ASSERT_EQ(screen().page, Screen::kPageCount);
    EXPECT_EQ(cached("kv_main_menu_logo.tim"), nullptr);
    EXPECT_EQ(cached("kv_main_menu.tim"), nullptr);
    EXPECT_FALSE(soundCached("sounds/kv_main_menu.vag"));
    EXPECT_EQ(screen().logoTexture, nullptr);
    EXPECT_EQ(screen().menuTexture, nullptr);
    EXPECT_EQ(screen().musicVoice, -1);
    // The instruction picture stays: the loading screen and the prompt use it.
    EXPECT_NE(cached("inst_screen_text.tim"), nullptr);
    EXPECT_EQ(manager.getBufferCache().find(musicPath), nullptr);
}

}  // namespace
