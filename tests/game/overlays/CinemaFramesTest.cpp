/*
 * Checks the cinematic overlays against the recording GPU fixture. It covers the letterbox height
 * stepped frame by frame as the bars grow and shrink, the two bars drawn for a height, and the
 * darkened border shown in first person. Each draw test reads back the packets chained since the
 * last reset with chained() and compares their raw words.
 */
#include "DrawFixture.h"

#include <game/overlays/CinemaFrames.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class CinemaFramesTest : public DrawFixture {};

// Growing adds 2 a frame from 0, so index 17 (the 18th step) reaches 36 and later steps hold
// there. Shrinking takes 18 steps back to 0 and one more to kLetterboxOff, which is 19 in all.
TEST_F(CinemaFramesTest, LetterboxGrowsToThirtySixInEighteenFramesAndVanishesNineteenAfterShrinking) {
    int32_t height = 0;
    std::vector<int32_t> heights;
    for (int frame = 0; frame < 20; ++frame) {
        stepLetterbox(height, true);
        heights.push_back(height);
    }
    EXPECT_EQ(heights[0], 2);
    EXPECT_EQ(heights[16], 34);
    EXPECT_EQ(heights[17], 36);
    EXPECT_EQ(heights[19], 36) << "stays at the maximum";
    int frames = 0;
    // The loop ends only once shrinking yields kLetterboxOff, so the count covers every step down
    // from 36, including the final switch off.
    while (height != kLetterboxOff) {
        stepLetterbox(height, false);
        ++frames;
    }
    EXPECT_EQ(frames, 19);
    stepLetterbox(height, true);
    EXPECT_EQ(height, kLetterboxOff) << "off stays off until a cutscene sets 0";
    height = 0;
    stepLetterbox(height, false);
    EXPECT_EQ(height, kLetterboxOff) << "shrinking from 0 turns the bars off at once";
}

TEST_F(CinemaFramesTest, BarsAreTwoBlackRectanglesAtTopAndBottom) {
    drawLetterbox(20);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 2u);
    // The last word packs the bar's height 20 in the top half and the full 320-pixel width in the
    // bottom. The second bar starts at y 220, so its lower edge meets 240.
    EXPECT_EQ(seen[0].words, (std::vector<uint32_t>{0x60000000, at(0, 0), 20u << 16 | 320u}));
    EXPECT_EQ(seen[1].words, (std::vector<uint32_t>{0x60000000, at(0, 220), 20u << 16 | 320u}));
    // Emptying the fixture's chain so only the packets of the next draw are read back.
    testGpu.head = testGpu.tail = nullptr;
    drawLetterbox(kLetterboxOff);
    EXPECT_TRUE(chained().empty());
}

TEST_F(CinemaFramesTest, FirstPersonBorderDarkensTheEdgesOnly) {
    drawFirstPersonBorder();
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 5u);
    // The same mode word the subtractive tint in ScreenTintsTest expects, sent once for all four
    // bands.
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE1000040});
    // Per band: which coordinate runs across it, its screen-edge value (grey
    // 0x404040 there) and its inner value (no darkening).
    struct Band {
        bool alongX;
        int edge, inner;
    };
    // Bands are 16 pixels deep at left and right (320 - 304) and 14 at top and bottom (240 - 226).
    const Band bands[4] = {{true, 0, 16}, {true, 320, 304}, {false, 0, 14}, {false, 240, 226}};
    for (int b = 0; b < 4; ++b) {
        const std::vector<uint32_t>& q = seen[b + 1].words;
        ASSERT_EQ(q.size(), 8u);
        EXPECT_EQ(q[0] >> 24, 0x3Au) << b;
        int edges = 0;
        for (int v = 0; v < 4; ++v) {
            const uint32_t xy = q[2 * v + 1];
            const int across = bands[b].alongX ? gpuprim::xOf(xy) : gpuprim::yOf(xy);
            ASSERT_TRUE(across == bands[b].edge || across == bands[b].inner) << b << "," << v;
            const bool edge = across == bands[b].edge;
            edges += edge;
            EXPECT_EQ(q[2 * v] & 0xFFFFFF, edge ? 0x404040u : 0u) << b << "," << v;
        }
        // Two vertices of each quad lie on the screen edge and two on the inner line, so the quad
        // spans the band's full depth.
        EXPECT_EQ(edges, 2) << b;
    }
}

}  // namespace
