// The title screen's entries and the instruction pages' state machine, driven
// frame by frame as the game drives them: input first, then the update.
#include <game/screens/KVMainMenuScreen.h>

#include <engine/core/Random.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Screen = KVMainMenuScreen;

// Builds a pad with only the four given buttons set; every other field keeps the ScreenPad
// default, so left, right and triangle stay up.
ScreenPad pad(bool up, bool down, bool cross, bool start) {
    ScreenPad p;
    p.up = up;
    p.down = down;
    p.cross = cross;
    p.start = start;
    return p;
}
// kNothing has no button down; kCross has Cross alone. Both are used below as "pressed on every
// frame" pads.
const ScreenPad kNothing{};
const ScreenPad kCross = pad(false, false, true, false);

// One title-screen frame: the cursor before, the pad, and then the cursor, the reaction and the
// state expected after a single react(). A nextState of 0 means the screen stays on the title.
struct TitleCase {
    const char* name;
    int32_t cursor;
    ScreenPad pad;
    int32_t nextCursor;
    Screen::Reaction reaction;
    int32_t nextState;
};

class TitleInput : public testing::TestWithParam<TitleCase> {};

// Only react() runs here, with no advance(), so the state checked is the one the input leaves
// before any update.
TEST_P(TitleInput, MovesTheCursorOrTakesTheChoice) {
    const TitleCase& c = GetParam();
    Screen screen;
    screen.cursor = c.cursor;
    EXPECT_EQ(screen.react(c.pad), c.reaction);
    EXPECT_EQ(screen.cursor, c.nextCursor);
    EXPECT_EQ(screen.state, c.nextState);
    // The page checks run only when nextState equals Screen::PageEntering. Page 0 starts fully
    // black with a dissolve that is not rising, and the entering frames below clear every black
    // cell.
    if (c.nextState == Screen::PageEntering) {
        EXPECT_EQ(screen.page, 0);
        EXPECT_EQ(screen.blackCells(), Screen::kCellCount);
        EXPECT_TRUE(screen.dissolving);
        EXPECT_FALSE(screen.dissolveRising);
    }
}

using R = Screen::Reaction;
// The cursor has three entries, 0 to 2, and wraps both ways. Up and Down together cancel out.
// Cross on 1 and Start on 2 are refused, while Cross or Start on 0 starts the pages only once. A
// move is applied before the choice in the same frame, so 1 with Up and Cross becomes 0 and
// starts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TitleInput,
    testing::Values(TitleCase{"UpFromFirstWrapsToLast", 0, pad(true, false, false, false), 2, R::CursorMoved, 0},
                    TitleCase{"UpFromLast", 2, pad(true, false, false, false), 1, R::CursorMoved, 0},
                    TitleCase{"DownFromLastWrapsToFirst", 2, pad(false, true, false, false), 0, R::CursorMoved, 0},
                    TitleCase{"DownFromFirst", 0, pad(false, true, false, false), 1, R::CursorMoved, 0},
                    TitleCase{"UpAndDownTogetherComeBack", 1, pad(true, true, false, false), 1, R::CursorMoved, 0},
                    TitleCase{"CrossOnDiaryIsRefused", 1, kCross, 1, R::Refused, 0},
                    TitleCase{"StartOnQuitIsRefused", 2, pad(false, false, false, true), 2, R::Refused, 0},
                    TitleCase{"CrossOnStartShowsThePages", 0, kCross, 0, R::PagesStarted, 4},
                    TitleCase{"CrossAndStartTogetherStartOnce", 0, pad(false, false, true, true), 0,
                              R::PagesStarted, 4},
                    TitleCase{"MoveThenChooseInOneFrame", 1, pad(true, false, true, false), 0, R::PagesStarted,
                              4},
                    TitleCase{"NothingPressed", 1, kNothing, 1, R::None, 0}),
    [](const testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

// Two shuffles of one screen must each give a permutation, and the two must differ.
TEST(KVMainMenuScreen, DissolveOrderIsAPermutationThatChangesEveryTime) {
    Screen screen;
    screen.shuffleDissolveCells();
    const std::vector<uint64_t> first(screen.dissolveCells.begin(), screen.dissolveCells.end());
    std::vector<uint64_t> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted.size(), size_t(Screen::kCellCount));
    // The sorted order must equal 0, 1, …, kCellCount−1. This proves each cell index appears
    // exactly once, with no duplicate and no gap.
    for (size_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i);

    screen.shuffleDissolveCells();
    const std::vector<uint64_t> second(screen.dissolveCells.begin(), screen.dissolveCells.end());
    EXPECT_NE(first, second);
    // Shuffled, not merely rotated: most cells leave their place.
    size_t inPlace = 0;
    // A fixed point is a position whose entry equals its index. Fewer than one in a hundred may
    // remain, and the bound uses integer division of the size.
    for (size_t i = 0; i < first.size(); ++i) inPlace += first[i] == i;
    EXPECT_LT(inPlace, first.size() / 100);
}

TEST(KVMainMenuScreen, ShuffleDrawsFromTheSharedGenerator) {
    // The shared randomState is reset to the seed so the number of draws can be counted exactly
    // from a known start.
    randomState = kRandomSeed;
    Screen screen;
    screen.shuffleDissolveCells();
    // One draw per cell but the first.
    uint32_t expected = kRandomSeed;
    // The expected state applies the multiply-add, masked to 31 bits, kCellCount−1 times. One
    // extra or one missing draw by the shuffle would change the final value.
    for (int i = 0; i < Screen::kCellCount - 1; ++i) expected = (expected * 1103515245u + 12345u) & 0x7fffffffu;
    EXPECT_EQ(randomState, expected);
}

// One frame as the game runs it: the input, then the update.
struct Frame {
    // What react() returned and what advance() returned in the same frame.
    Screen::Reaction reaction;
    Screen::Event event;
};
// React comes before advance, as in the game loop. kFrame is the one-frame time step.
Frame step(Screen& screen, const ScreenPad& p) {
    const Screen::Reaction r = screen.react(p);
    return {r, screen.advance(kFrame)};
}

// Frames until the state changes or the pages end, pressing `p` on every one of them.
int framesIn(Screen& screen, int32_t state, const ScreenPad& p, std::vector<Frame>* seen = nullptr) {
    // The loop is capped at 1000 frames, so a state that never changes still ends the loop; a
    // result of 1000 means the screen waited. It also stops on PagesFinished, because the last
    // page's leaving may end without leaving PageLeaving.
    int frames = 0;
    while (screen.state == state && frames < 1000) {
        const Frame f = step(screen, p);
        if (seen) seen->push_back(f);
        ++frames;
        if (f.event == Screen::Event::PagesFinished) break;
    }
    return frames;
}

TEST(KVMainMenuScreen, FourPagesWithTheirDissolvesAndGapsThenTheEnd) {
    Screen screen;
    screen.shuffleDissolveCells();
    // This first step starts the pages and also runs the first advance. That is why page 0 counts
    // 28 entering frames and later pages count 29.
    ASSERT_EQ(step(screen, kCross).reaction, Screen::Reaction::PagesStarted);
    for (int page = 0; page < Screen::kPageCount; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(screen.page, page);
        // Cross held through the dissolve is ignored: the page comes in whole.
        std::vector<Frame> entering;
        EXPECT_EQ(framesIn(screen, Screen::PageEntering, kCross, &entering), page == 0 ? 28 : 29);
        for (const Frame& f : entering) EXPECT_EQ(f.reaction, Screen::Reaction::None);
        EXPECT_EQ(screen.state, Screen::PageShown);
        EXPECT_EQ(screen.blackCells(), 0);
        EXPECT_FALSE(screen.dissolving);

        // The page waits for the player.
        EXPECT_EQ(framesIn(screen, Screen::PageShown, kNothing), 1000);
        // In this frame react() gives PageLeft and advance() is the first leaving update. The
        // leaving list therefore starts with it and totals 29 frames.
        const Frame leave = step(screen, kCross);
        EXPECT_EQ(leave.reaction, Screen::Reaction::PageLeft);
        std::vector<Frame> leaving{leave};
        framesIn(screen, Screen::PageLeaving, kCross, &leaving);
        EXPECT_EQ(leaving.size(), 29u);
        // Index 0 is the PageLeft frame. Every later frame, with Cross still held, must be
        // ignored.
        for (size_t i = 1; i < leaving.size(); ++i) EXPECT_EQ(leaving[i].reaction, Screen::Reaction::None);
        if (page == Screen::kPageCount - 1) {
            EXPECT_EQ(leaving.back().event, Screen::Event::PagesFinished);
            break;
        }
        EXPECT_EQ(screen.state, Screen::PageGap);
        // The page index has already moved on when the gap begins, one gap before the page enters.
        EXPECT_EQ(screen.page, page + 1);
        // A quarter of a second of black, then the next page's sound.
        std::vector<Frame> gap;
        // The gap's final frame reports PageEntering, and Cross held during the gap is ignored.
        EXPECT_EQ(framesIn(screen, Screen::PageGap, kCross, &gap), 16);
        EXPECT_EQ(gap.back().event, Screen::Event::PageEntering);
        for (const Frame& f : gap) EXPECT_EQ(f.reaction, Screen::Reaction::None);
    }
    // Finished once: later updates ask nothing more.
    for (int i = 0; i < 40; ++i) EXPECT_EQ(screen.advance(kFrame), Screen::Event::None);
}

// An advance much longer than a frame must stop the dissolve at its ends. Entering stops at raw 0,
// and a rising dissolve stops at exactly kCellCount black cells.
TEST(KVMainMenuScreen, DissolveStaysWithinTheScreensCells) {
    Screen screen;
    screen.startPages();
    screen.advance(Fixed::fromRaw(4096 * 3));
    EXPECT_EQ(screen.dissolve.raw(), 0);
    // The fields are set by hand to start a rising dissolve on a cleared page, without going
    // through the Cross press.
    screen.state = Screen::PageLeaving;
    screen.dissolveRising = true;
    screen.dissolving = true;
    screen.page = 0;
    screen.advance(Fixed::fromRaw(4096 * 3));
    EXPECT_EQ(screen.blackCells(), Screen::kCellCount);
}

}  // namespace
