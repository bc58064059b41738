// When a game frame runs, what the pad does before the state's input, and
// the loading screen, on the real game.
#include <GameHarness.h>

#include <engine/packets/FramePackets.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A prepared game that stays in its loading state: every frame it runs adds
// the frame step to loadingTime and nothing else happens.
class FrameDriverTest : public ::testing::Test {
protected:
    // Pixel drawing is switched on in the constructor, before SetUp prepares the game, so the
    // reference-picture test has a real frame to compare.
    FrameDriverTest() { harness.drawPixels(); }
    void SetUp() override {
        harness.prepare();
        // A prepared game reaches the main menu on its first frame (see
        // StartUpEndsInTheMainMenuOnTheFirstFrame); clearing initialLoadDone after prepare keeps
        // it in the loading state instead.
        game().initialLoadDone = false;
    }
    Game& game() { return harness.game(); }

    GameHarness harness;
};

// The GP0 words of the packets chained this frame, in chain order.
std::vector<std::vector<uint32_t>> chained(const PsxGpu& gpu) {
    std::vector<std::vector<uint32_t>> out;
    for (const Fragment* f = gpu.head; f; f = f->next) {
        // A packet's GP0 words sit right after its Fragment header, so f + 1 is the first word and
        // count words are copied.
        const uint32_t* words = reinterpret_cast<const uint32_t*>(f + 1);
        out.emplace_back(words, words + f->count);
    }
    return out;
}

}  // namespace

// The rows fit a signed difference of now minus last. 17666 - 1000 is positive, so the frame runs.
// 0x200 - 0xFFFFF000 wraps to 0x1200, so it runs. 0x80000300 - 0x200 is 0x80000100, which is
// negative as int32, so it does not.
TEST_F(FrameDriverTest, AFrameRunsOnlyWhenTheClockMovedAndAFrameWasComposed) {
    struct Case {
        const char* name;
        int32_t composed;
        uint32_t last;
        uint32_t now;
        bool runs;
    } cases[] = {
        {"clock moved", 5, 1000, 17666, true},
        {"nothing composed yet", 0, 1000, 17666, false},
        {"clock stalled", 5, 17666, 17666, false},
        {"clock read earlier", 5, 17666, 17000, false},
        {"clock wrapped past 2^32", 5, 0xFFFFF000u, 0x00000200u, true},
        {"clock far behind", 5, 0x00000200u, 0x80000300u, false},
    };
    for (const Case& c : cases) {
        game().psxGpu.frameCounter = c.composed;
        game().clockLast = c.last;
        const int32_t before = game().loadingTime.raw();
        harness.capturing([&] { game().updateAt(c.now); });
        // A frame that runs adds exactly 68 raw to loadingTime; a skipped frame adds nothing.
        EXPECT_EQ(game().loadingTime.raw() - before, c.runs ? 68 : 0) << c.name;
        EXPECT_EQ(game().clockLast, c.now) << c.name << ": the tick is remembered either way";
    }
}

TEST_F(FrameDriverTest, SquareAndTriangleToggleTheDebugMenuOnlyWithTheStickAtRest) {
    struct Case {
        const char* name;
        bool initialized;
        bool l2;
        int32_t stickX;
        bool toggles;
    } cases[] = {
        {"before gameplay", false, false, 0, true},
        {"stick pushed", false, false, 1200, false},
        {"after gameplay without L2", true, false, 0, false},
        {"after gameplay with L2", true, true, 0, true},
    };
    for (const Case& c : cases) {
        // Each row starts with the menu closed, so toggles shows whether this row opened it.
        game().debugMenu.open = false;
        game().gameInitialized = c.initialized;
        harness.leftStick(c.stickX, 0);
        harness.hold("Square");
        if (c.l2) harness.hold("L2");
        // Square is stepped once on its own so that it counts as held when Triangle arrives in the
        // next frame.
        harness.step();
        harness.press("Triangle");
        harness.step();
        EXPECT_EQ(game().debugMenu.open, c.toggles) << c.name;
        // Everything is released and a frame stepped, so the next row's Square is a fresh hold.
        harness.release("Square");
        harness.release("L2");
        harness.step();
    }
}

TEST_F(FrameDriverTest, TheTriangleThatOpensTheDebugMenuIsNotABackPress) {
    harness.hold("Square");
    harness.step();
    harness.hold("Triangle");
    harness.step();
    ASSERT_TRUE(game().debugMenu.open);
    EXPECT_FALSE(game().debugMenu.backPressed);
    EXPECT_EQ(game().debugMenu.page, 0);
    harness.release("Triangle");
    harness.release("Square");
    // Two frames with nothing held let the next Triangle count as a new press, not the same hold.
    harness.step(2);
    harness.press("Triangle");
    harness.step();
    // A later Triangle may either set backPressed or close the menu at once; either counts.
    EXPECT_TRUE(game().debugMenu.backPressed || !game().debugMenu.open) << "a later Triangle is Back";
}

TEST_F(FrameDriverTest, NoJumpIsLeftOverFromAFrameWhoseGameplayInputDidNotRun) {
    // In each of these states the gameplay input does not run, yet a jump request set before the
    // frame must not survive it.
    for (GameState state : {GameState::Cutscene, GameState::PauseMenu, GameState::Loading}) {
        game().gameState = state;
        game().jumpRequested = true;
        harness.step();
        EXPECT_FALSE(game().jumpRequested) << int(state);
    }
}

TEST_F(FrameDriverTest, TheLoadingScreenShowsItsWordAndDotsThatGrowEveryFifteenFrames) {
    const TextureInfo& words = game().resourceCache.textures.at(hashName("inst_screen_text.tim")).texture;
    struct Dots {
        uint8_t u;
        uint16_t width;
    } phases[] = {{244, 1}, {240, 3}, {234, 5}, {226, 7}};
    for (int frame = 1; frame <= 61; ++frame) {
        harness.step();
        const std::vector<std::vector<uint32_t>> packets = chained(game().psxGpu);
        ASSERT_EQ(packets.size(), 4u) << "fill, draw mode, word, dots";
        EXPECT_EQ(packets[0][0], 0x020b070cu) << "cleared to the loading colour";
        EXPECT_EQ(packets[1][0] >> 24, 0xE1u);
        // A GP0 vertex word packs y in the high half and x in the low half: the word is at (115,
        // 114).
        EXPECT_EQ(packets[2][1], (114u << 16) | 115u);
        // The size word packs height over width: 81 wide, 12 high.
        EXPECT_EQ(packets[2][3], (12u << 16) | 81u);
        // The phase is (frame / 15) % 4. Frames 1-14 use phase 0, 15-29 phase 1, 30-44 phase 2 and
        // 45-59 phase 3. Frames 60-61 wrap back to phase 0, so every width is seen.
        const Dots& dots = phases[(frame / 15) % 4];
        EXPECT_EQ(packets[3][1], (114u << 16) | 196u) << "frame " << frame;
        // The low byte of the texture word is U: the dot phase's offset added to the word
        // texture's own u, wrapping at 8 bits.
        EXPECT_EQ(packets[3][2] & 0xFF, uint8_t(dots.u + words.u)) << "frame " << frame;
        EXPECT_EQ(packets[3][3], (10u << 16) | dots.width) << "frame " << frame;
    }
}

TEST_F(FrameDriverTest, TheLoadingScreenDrawsOnlyItsFillUntilItsTexturesAreLoaded) {
    // With one of its textures gone, the loading screen chains only its fill packet.
    game().resourceCache.textures.erase(hashName("korum_ui.tim"));
    harness.step();
    EXPECT_EQ(chained(game().psxGpu).size(), 1u);
    // With the loading screen off, nothing is chained at all.
    game().showLoadingScreen = false;
    harness.step();
    EXPECT_TRUE(chained(game().psxGpu).empty()) << "over the last picture, and nothing to draw";
}

TEST_F(FrameDriverTest, TheLoadingScreenPicture) {
    // Twenty frames in, the dots are in their second phase (frames 15-29).
    harness.step(20);
    const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/flow", "loading_screen");
    EXPECT_TRUE(result.problem.empty()) << result.problem;
}

// This test uses a fresh harness without the fixture, so initialLoadDone keeps whatever prepare
// left and the first frame ends the start-up.
TEST(FrameDriver, StartUpEndsInTheMainMenuOnTheFirstFrame) {
    GameHarness harness;
    harness.prepare();
    EXPECT_EQ(harness.game().gameState, GameState::Loading);
    harness.step();
    EXPECT_EQ(harness.game().gameState, GameState::MainMenu);
    EXPECT_TRUE(harness.game().gameInitialized);
}

// The log names a game's state when it changes, and each game's log starts
// with its own first state: a second game in one process (as the tests make
// them) is not taken for the first one going on.
TEST(FrameDriver, EachGameLogsItsOwnFirstState) {
    // Two separate harnesses run in turn; the second must log MainMenu again rather than see no
    // change of state.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first game" : "second game");
        GameHarness harness;
        harness.prepare();
        harness.step();
        ASSERT_EQ(harness.game().gameState, GameState::MainMenu);
        EXPECT_TRUE(harness.logged("Game state: MainMenu\n"));
    }
}
