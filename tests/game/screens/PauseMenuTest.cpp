// The pause menu's reactions to the pad on its two pages, and its blink.
#include <game/screens/PauseMenu.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using S = PauseMenu::Sound;

// Keys by letter: Up Down Left Right, X Cross, S Start, T Triangle.
ScreenPad press(const char* keys) {
    // Letters outside the listed set, lowercase included, are ignored; repeating a letter changes
    // nothing.
    ScreenPad p;
    for (const char* k = keys; *k; ++k) {
        switch (*k) {
            case 'U': p.up = true; break;
            case 'D': p.down = true; break;
            case 'L': p.left = true; break;
            case 'R': p.right = true; break;
            case 'X': p.cross = true; break;
            case 'S': p.start = true; break;
            case 'T': p.triangle = true; break;
        }
    }
    return p;
}

// owned is the item count passed to react(). selectedItem is −1 when no item is chosen.
struct MenuCase {
    const char* name;
    int32_t page;
    int32_t cursor;
    int32_t owned;
    const char* keys;
    int32_t nextPage;
    int32_t nextCursor;
    std::vector<S> sounds;
    bool resume;
    bool photoMode;
    int32_t selectedItem;
};

class PauseInput : public testing::TestWithParam<MenuCase> {};

TEST_P(PauseInput, Reacts) {
    const MenuCase& c = GetParam();
    PauseMenu menu;
    menu.page = c.page;
    menu.cursor = c.cursor;
    // react() reports its effects rather than acting on them: the sounds in order, and the resume,
    // photo-mode and selected-item results.
    const PauseMenu::Reaction r = menu.react(press(c.keys), c.owned);
    EXPECT_EQ(menu.page, c.nextPage);
    EXPECT_EQ(menu.cursor, c.nextCursor);
    EXPECT_EQ(std::vector<S>(r.sounds.begin(), r.sounds.end()), c.sounds);
    EXPECT_EQ(r.resume, c.resume);
    EXPECT_EQ(r.photoMode, c.photoMode);
    EXPECT_EQ(r.selectedItem, c.selectedItem);
}

// On the main page, Start outranks the rest: "SXD" gives only MenuClose and leaves the cursor
// alone. In "XT", Cross opens the items and Triangle then resumes, so page 1 is kept, resume is
// set, and both sounds come in that order.
INSTANTIATE_TEST_SUITE_P(
    MainPage, PauseInput,
    testing::Values(MenuCase{"UpFromEffectsWraps", 0, 0, 1, "U", 0, 1, {S::CursorMove}, false, false, -1},
                    MenuCase{"UpFromPhoto", 0, 1, 1, "U", 0, 0, {S::CursorMove}, false, false, -1},
                    MenuCase{"DownFromPhotoWraps", 0, 1, 1, "D", 0, 0, {S::CursorMove}, false, false, -1},
                    MenuCase{"CrossOnEffectsOpensItems", 0, 0, 1, "X", 1, 0, {S::CursorSelect}, false, false, -1},
                    MenuCase{"CrossOnPhotoMode", 0, 1, 1, "X", 0, 1, {S::CursorSelect}, true, true, -1},
                    MenuCase{"TriangleResumes", 0, 1, 1, "T", 0, 1, {S::MenuClose}, true, false, -1},
                    MenuCase{"StartResumesAndKeepsTheCursor", 0, 1, 1, "S", 0, 1, {S::MenuClose}, true, false, -1},
                    MenuCase{"StartOutranksEverything", 0, 0, 1, "SXD", 0, 0, {S::MenuClose}, true, false, -1},
                    MenuCase{"CrossThenTriangleInOneFrame", 0, 0, 1, "XT", 1, 0, {S::CursorSelect, S::MenuClose},
                             true, false, -1}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// Items sit two to a row. Up from 3 goes to 1. Left then Up from 3 goes 3 to 2 to 0 with one
// sound. Down from 1 with three items clamps to 2. A move that goes nowhere is silent. Cross picks
// the item under the cursor silently, after any move made in the same frame.
INSTANTIATE_TEST_SUITE_P(
    ItemPage, PauseInput,
    testing::Values(MenuCase{"RightMoves", 1, 0, 3, "R", 1, 1, {S::CursorMove}, false, false, -1},
                    MenuCase{"DownFromOneClampsToTheLast", 1, 1, 3, "D", 1, 2, {S::CursorMove}, false, false, -1},
                    MenuCase{"RightFromTheLastIsSilent", 1, 2, 3, "R", 1, 2, {}, false, false, -1},
                    MenuCase{"LeftFromTheFirstIsSilent", 1, 0, 3, "L", 1, 0, {}, false, false, -1},
                    MenuCase{"LeftAndUpFromThree", 1, 3, 4, "LU", 1, 0, {S::CursorMove}, false, false, -1},
                    MenuCase{"UpMovesOneRow", 1, 3, 4, "U", 1, 1, {S::CursorMove}, false, false, -1},
                    MenuCase{"CrossSelectsTheItemUnderTheCursor", 1, 1, 3, "X", 1, 1, {}, false, false, 1},
                    MenuCase{"MoveThenSelect", 1, 0, 2, "RX", 1, 1, {S::CursorMove}, false, false, 1},
                    MenuCase{"TriangleBackToTheFirstEntry", 1, 2, 3, "T", 0, 0, {S::MenuClose}, false, false, -1},
                    MenuCase{"NoItemsNothingMoves", 1, 0, 0, "DRX", 1, 0, {}, false, false, -1},
                    MenuCase{"StartResumes", 1, 2, 3, "S", 1, 2, {S::MenuClose}, true, false, -1}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

// On a page other than 0 or 1, every button except Start is ignored.
INSTANTIATE_TEST_SUITE_P(
    OtherPage, PauseInput,
    testing::Values(MenuCase{"OnlyStartIsTaken", 2, 0, 3, "UDXT", 2, 0, {}, false, false, -1},
                    MenuCase{"StartResumes", 2, 0, 3, "S", 2, 0, {S::MenuClose}, true, false, -1}),
    [](const testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST(PauseMenu, ProgressTable) {
    // The expected entries fit n(n+3)/2. For example, n = 3 gives 18 / 2 = 9, and n = 24 gives 24
    // × 27 / 2 = 324.
    const int32_t expected[] = {0, 2, 5, 9, 14, 20};
    for (int32_t n = 0; n < 6; ++n) EXPECT_EQ(PauseMenu::progressEntry(n), expected[n]);
    EXPECT_EQ(PauseMenu::progressEntry(23), 299);
    EXPECT_EQ(PauseMenu::progressEntry(24), 324);
}

TEST(PauseMenu, HighlightBlinksEveryTenFrames) {
    PauseMenu menu;
    std::vector<int> flips;
    // last keeps the value from the step before, so each change is recorded once, with the number
    // of the frame that caused it.
    bool last = menu.blink;
    for (int frame = 1; frame <= 40; ++frame) {
        menu.updateBlink(Fixed::fromRaw(68));
        if (menu.blink != last) flips.push_back(frame);
        last = menu.blink;
    }
    // The first flip comes at once (the timer starts at 0), then 0.15 s later:
    // 614 runs out on the tenth step of 68.
    EXPECT_EQ(flips, (std::vector<int>{1, 11, 21, 31}));
}

}  // namespace
