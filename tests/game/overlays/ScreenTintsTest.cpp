/*
 * Checks the full-screen tints, fades and flash, each of which emits one blend-mode word and then
 * four rectangles covering 320x240 in 160x120 quarters. quarterRectangles builds the four expected
 * packets for a colour, so each case differs only in its mode and colour.
 */
#include "DrawFixture.h"

#include <game/overlays/ScreenTints.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class ScreenTintsTest : public DrawFixture {};

std::vector<std::vector<uint32_t>> quarterRectangles(uint32_t colour) {
    std::vector<std::vector<uint32_t>> out;
    for (uint32_t xy : {at(0, 0), at(160, 0), at(0, 120), at(160, 120)})
        out.push_back({0x62000000u | colour, xy, 120u << 16 | 160u});
    return out;
}

TEST_F(ScreenTintsTest, EachEffectIsItsBlendModeThenFourQuarterRectangles) {
    struct Case {
        const char* name;
        void (*draw)();
        uint32_t mode;
        uint32_t colour;
    };
    // A tint keeps only the colour's low 24 bits, so 0xFF000001 draws 0x000001. A fade of 0x1FF
    // saturates to 0xFFFFFF and 128 gives 0x808080, while a flash of 120 puts 0x78 in every
    // channel.
    const Case cases[] = {
        {"subtractive tint", [] { drawScreenTint(0x102030, false); }, 0xE1000040, 0x102030},
        {"additive tint", [] { drawScreenTint(0xFF000001, true); }, 0xE1000020, 0x000001},
        {"fade", [] { drawScreenFade(0x1FF); }, 0xE1000040, 0xFFFFFF},
        {"half fade", [] { drawScreenFade(128); }, 0xE1000040, 0x808080},
        {"flash", [] { drawFlash(120); }, 0xE1000020, 0x787878},
    };
    for (const Case& c : cases) {
        testGpu.head = testGpu.tail = nullptr;
        c.draw();
        const std::vector<SeenPacket> seen = chained();
        ASSERT_EQ(seen.size(), 5u) << c.name;
        EXPECT_EQ(seen[0].words, std::vector<uint32_t>{c.mode}) << c.name;
        const auto rectangles = quarterRectangles(c.colour);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(seen[i + 1].words, rectangles[i]) << c.name << " " << i;
    }
}

// A colour with zero low 24 bits emits no packets and takes no arena space, whichever blend is
// asked for.
TEST_F(ScreenTintsTest, ATintWithoutColourDrawsNothing) {
    drawScreenTint(0, false);
    drawScreenTint(0xFF000000, true);
    EXPECT_TRUE(chained().empty());
    EXPECT_EQ(arenaUsed(), 0u);
}

}  // namespace
