// Debug menu lines: the colour of a line, the one under the cursor, the
// check-box lines and their flip, and the pen moving down line by line.
#include "DrawFixture.h"

#include <engine/debug/DebugMenu.h>
#include <engine/draw2d/Font.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// Every glyph 6 wide and 8 high, advancing by 7; line height 10.
Font menuFont() {
    Font f;
    f.lineHeight = 10;
    for (Glyph& g : f.glyphs) g = Glyph{0, 0, 6, 8, 0, 8, 7, 0};
    return f;
}

class DebugMenuTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        font = menuFont();
        menu.font = &font;
        // beginFrame resets the menu for each test; the expectations assume it places the pen at
        // (16, 16).
        menu.beginFrame();
    }
    // First word and position of each glyph sprite chained so far.
    std::vector<std::pair<uint32_t, uint32_t>> glyphs() {
        std::vector<std::pair<uint32_t, uint32_t>> out;
        for (const SeenPacket& p : chained()) out.emplace_back(p.words[0], p.words[1]);
        return out;
    }

    Font font;
    DebugMenu menu;
};

TEST_F(DebugMenuTest, LineUnderTheCursorIsYellowAndAnswersSelect) {
    menu.cursor = 1;
    menu.selectPressed = true;
    // Entries 0 and 2 are off the cursor and drawn in the colour passed. Entry 1 is under it, so
    // it answers select and is drawn yellow whatever colour it was given.
    EXPECT_FALSE(menu.drawEntry("ab", 2, DebugMenu::kGrey));
    EXPECT_TRUE(menu.drawEntry("c", 1, DebugMenu::kGrey));
    EXPECT_FALSE(menu.drawEntry("d", 1, DebugMenu::kWhite));
    EXPECT_EQ(menu.entryCount, 3);
    // Three lines of height 10 move the pen from 16 to 46.
    EXPECT_EQ(menu.y, 16 + 30);
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 4u);
    // Each glyph sits 10 - 8 = 2 below the line's top and advances 7 from the one before.
    EXPECT_EQ(g[0], std::make_pair(0x64404040u, at(16, 16 + 10 - 8)));
    EXPECT_EQ(g[1], std::make_pair(0x64404040u, at(16 + 7, 16 + 10 - 8)));
    EXPECT_EQ(g[2], std::make_pair(0x6400FFFFu, at(16, 26 + 10 - 8)));
    EXPECT_EQ(g[3], std::make_pair(0x64FFFFFFu, at(16, 36 + 10 - 8)));
}

TEST_F(DebugMenuTest, WithoutSelectNoLineIsChosen) {
    menu.cursor = 0;
    // The cursor is on this entry but selectPressed stays false, so it is not chosen.
    EXPECT_FALSE(menu.drawEntry("a", 1, DebugMenu::kWhite));
}

// Holds the value before the call, whether select was pressed, the value expected after, and the
// colour expected for the four mark glyphs.
struct ToggleCase {
    bool before;
    bool chosen;
    bool after;
    uint32_t markColour;
};

class DebugMenuToggle : public DebugMenuTest, public testing::WithParamInterface<ToggleCase> {};

TEST_P(DebugMenuToggle, FlipsBeforeItIsDrawnSoTheLineShowsItsNewState) {
    const ToggleCase& c = GetParam();
    bool value = c.before;
    menu.cursor = 0;
    menu.selectPressed = c.chosen;
    // drawToggle returns whether the line was chosen and flips the value only then. In the cases,
    // the mark colour follows the value after the call: 0x6440FF40 for true and 0x644040FF for
    // false.
    EXPECT_EQ(menu.drawToggle("Fog", 3, &value), c.chosen);
    EXPECT_EQ(value, c.after);
    const auto g = glyphs();
    ASSERT_EQ(g.size(), 4u + 3u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(g[size_t(i)].first, c.markColour);
    // The label follows the four-character mark on the same line, yellow under the cursor.
    EXPECT_EQ(g[4], std::make_pair(0x6400FFFFu, at(16 + 4 * 7, 16 + 2)));
}

// Covers all four combinations of starting value and select.
INSTANTIATE_TEST_SUITE_P(Cases, DebugMenuToggle,
                         testing::Values(ToggleCase{false, true, true, 0x6440FF40u},
                                         ToggleCase{true, true, false, 0x644040FFu},
                                         ToggleCase{true, false, true, 0x6440FF40u},
                                         ToggleCase{false, false, false, 0x644040FFu}));

TEST_F(DebugMenuTest, ToggleAwayFromTheCursorIsWhiteAndUnchanged) {
    bool value = false;
    menu.cursor = 3;
    menu.selectPressed = true;
    // The cursor is on entry 3, so entry 0 is neither chosen nor flipped, and its label is drawn
    // white.
    EXPECT_FALSE(menu.drawToggle("Fog", 3, &value));
    EXPECT_FALSE(value);
    const auto g = glyphs();
    EXPECT_EQ(g[0].first, 0x644040FFu);
    EXPECT_EQ(g[4].first, 0x64FFFFFFu);
}

TEST_F(DebugMenuTest, WithoutAFontLinesStillCountAndAnswer) {
    // Without a font nothing is chained. Entries still count, and the second, under the cursor, is
    // still chosen and flipped.
    menu.font = nullptr;
    menu.cursor = 1;
    menu.selectPressed = true;
    bool value = false;
    EXPECT_FALSE(menu.drawEntry("a", 1, DebugMenu::kWhite));
    EXPECT_TRUE(menu.drawToggle("b", 1, &value));
    EXPECT_TRUE(value);
    EXPECT_EQ(menu.entryCount, 2);
    EXPECT_TRUE(chained().empty());
}

}  // namespace
