// The screens' text: where the printer leaves its pen, the shadowed gradient
// text and integer formatting.
#include "UiFixture.h"

#include <game/ui/UiText.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace uitest;

namespace {

class UiTextTest : public UiFixture {};

// A text drawn at the position the printer returned continues on the same
// line: the debug menu draws its toggle mark and then the label this way.
TEST_F(UiTextTest, TextDrawnAtTheReturnedPenContinuesOnTheSameLine) {
    const Font font = fourGlyphFont();
    const uint32_t end = drawText(arena(), testGpu, "AB", 2, at(10, 20), 0xFFFFFF, font, true);
    EXPECT_EQ(end, at(10 + 6 + 7, 20));
    drawText(arena(), testGpu, "A", 1, end, 0x40FF40, font, false);
    const auto w = words();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0xE100003A}));
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0x64FFFFFF, at(11, 23), texcoord(8, 16, 0x3000), at(5, 7)}));
    EXPECT_EQ(w[2], (std::vector<uint32_t>{0x64FFFFFF, at(16, 22), texcoord(16, 16, 0x3000), at(6, 8)}));
    // The label's 'A' sits exactly where the first 'A' sat, further right.
    EXPECT_EQ(w[3], (std::vector<uint32_t>{0x6440FF40, at(24, 23), texcoord(8, 16, 0x3000), at(5, 7)}));
}

TEST_F(UiTextTest, NewLineStartsAgainAtTheStartOneLineLowerAndThePenEndsOnTheLastLine) {
    const Font font = fourGlyphFont(false);
    const char text[] = "A\n\xc8" "B";
    const uint32_t end = drawText(arena(), testGpu, text, 4, at(10, 20), 0x102030, font, false);
    EXPECT_EQ(end, at(10 + 8 + 7, 32));
    const auto w = words();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0x64102030, at(11, 23), texcoord(8, 16, 0x3001), at(5, 7)}));
    // Byte 200 draws glyph 200, at the start x again, one line height lower.
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0x64102030, at(12, 36), texcoord(40, 16, 0x3001), at(7, 7)}));
    EXPECT_EQ(w[2], (std::vector<uint32_t>{0x64102030, at(18, 34), texcoord(16, 16, 0x3001), at(6, 8)}));
}

struct ShadowCase {
    const char* name;
    bool dimmed;
    uint32_t top, bottom;
};

class ShadowedText : public UiFixture, public testing::WithParamInterface<ShadowCase> {};

TEST_P(ShadowedText, ShadowThenGradientInTheLilacsOfItsState) {
    const Font font = fourGlyphFont();
    drawTextShadowed("A", 1, 50, 60, font, GetParam().dimmed);
    const auto w = words();
    ASSERT_EQ(w.size(), 3u);
    // The shadow: plain text one right, four up, without a page of its own.
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0x641B0516, at(52, 59), texcoord(8, 16, 0x3000), at(5, 7)}));
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0xE100003A}));
    ASSERT_EQ(w[2].size(), 12u);
    EXPECT_EQ(w[2][0], 0x3C000000 | GetParam().top);
    EXPECT_EQ(w[2][1], at(51, 58));
    EXPECT_EQ(w[2][6], GetParam().bottom);
    EXPECT_EQ(w[2][7], at(51, 65));
}

INSTANTIATE_TEST_SUITE_P(States, ShadowedText,
                         testing::Values(ShadowCase{"Normal", false, 0x71586C, 0x4E314F},
                                         ShadowCase{"Dimmed", true, 0x42293D, 0x1F0220}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTextTest, ShadowedTextWithPageSetsThePageOnceBeforeTheShadow) {
    const Font font = fourGlyphFont();
    drawTextShadowedWithTPage("B", 1, 0, 10, font);
    const auto w = words();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0xE100003A}));
    EXPECT_EQ(w[1][0], 0x641B0516u);
    EXPECT_EQ(w[2], (std::vector<uint32_t>{0xE100003A}));
    EXPECT_EQ(w[3][0], 0x3C71586Cu);
}

TEST_F(UiTextTest, EmptyShadowedTextDrawsOnlyPages) {
    drawTextShadowedWithTPage("", 0, 0, 10, fourGlyphFont());
    const auto w = words();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0xE100003A}));
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0xE100003A}));
}

TEST(FormatInt, DecimalTextInOneSharedBuffer) {
    EXPECT_STREQ(formatInt(-5), "-5");
    EXPECT_STREQ(formatInt(0), "0");
    EXPECT_STREQ(formatInt(-2147483647 - 1), "-2147483648");
    const char* first = formatInt(12);
    const char* second = formatInt(345);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "345");
}

}  // namespace
