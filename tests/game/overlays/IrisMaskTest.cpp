/*
 * Checks the iris mask that closes over the screen: the grey chosen from the radius, the 32
 * segments drawn between an inner ellipse and an outer circle, and the centre's optional wobble.
 * Radii and centres are 4.12 fixed point, hence px(). Up to kIrisOpaqueRadius each segment is a
 * single packet. Above it each segment is preceded by its own mode word, which doubles the count
 * to 64.
 */
#include "DrawFixture.h"

#include <game/overlays/IrisMask.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class IrisMaskTest : public DrawFixture {};

constexpr int32_t px(int32_t pixels) { return pixels * 4096; }

TEST_F(IrisMaskTest, GreyFadesAsTheIrisOpens) {
    struct Case {
        int32_t radius;
        uint8_t grey;
    };
    // The grey falls as the radius grows and bottoms out at 64 from 120 pixels on. Just past 64
    // pixels gives 153, 80 gives 127 and 100 gives 95.
    const Case cases[] = {{px(64) + 1, 153}, {px(100), 95}, {px(80), 127}, {px(120), 64}, {px(300), 64}};
    for (const Case& c : cases) EXPECT_EQ(irisGrey(c.radius), c.grey) << c.radius;
}

TEST_F(IrisMaskTest, UpToSixtyFourPixelsTheMaskIsOpaqueBlackAboveItGreySubtractive) {
    for (int32_t radius : {0, px(10), kIrisOpaqueRadius}) {
        testGpu.head = testGpu.tail = nullptr;
        drawIrisMask(px(160), px(130), radius);
        const std::vector<SeenPacket> seen = chained();
        // 32 segments, one packet each, with no mode word before any of them.
        ASSERT_EQ(seen.size(), 32u) << radius;
        for (const SeenPacket& p : seen) EXPECT_EQ(p.words[0], 0x28000000u) << radius;
    }
    testGpu.head = testGpu.tail = nullptr;
    drawIrisMask(px(160), px(130), kIrisOpaqueRadius + 1);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 64u);
    for (size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_EQ(seen[i].words, std::vector<uint32_t>{0xE1000040});
        // 0x99 is 153 in every channel, the grey irisGrey gives just past the opaque radius.
        EXPECT_EQ(seen[i + 1].words[0], 0x2A999999u);
    }
}

// The outer circle is 450 pixels: its 4.12 radius times a sine needs more
// than 32 bits, as does a wide iris's.
TEST_F(IrisMaskTest, SegmentsJoinTheEllipseToTheOuterCircle) {
    drawIrisMask(px(160), px(130), px(100));
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 64u);
    // Segment 0 spans from point 31 to point 0, the top of both curves.
    const std::vector<uint32_t>& first = seen[1].words;
    // The outer point sits 450 pixels out whatever the iris radius, so the top one lands at y
    // -320, far above the screen.
    EXPECT_EQ(first[1], at(160, 130 - 450));
    EXPECT_EQ(first[3], at(160, 130 - 90)) << "the vertical radius is 0.9 of the horizontal";
    EXPECT_LT(gpuprim::xOf(first[2]), 160) << "point 31 lies just left of the top";
    EXPECT_LT(gpuprim::yOf(first[2]), 130 - 430);
    // Segment 8 ends at a quarter turn: the right of both curves.
    const std::vector<uint32_t>& quarter = seen[17].words;
    EXPECT_EQ(quarter[1], at(160 + 450, 130));
    EXPECT_EQ(quarter[3], at(160 + 100, 130));

    testGpu.head = testGpu.tail = nullptr;
    drawIrisMask(px(160), px(130), px(400));
    // A 400-pixel radius still lands exactly on the inner curve's rightmost point.
    const std::vector<uint32_t> wide = chained()[17].words;
    EXPECT_EQ(wide[3], at(160 + 400, 130));
}

TEST_F(IrisMaskTest, TheCentreWobblesOnASmallCircleAndWrapsItsPhase) {
    Iris iris;
    const IrisCentre still = irisCentre(iris);
    EXPECT_EQ(still.x, px(160));
    EXPECT_EQ(still.y, px(130));
    EXPECT_EQ(iris.wobblePhase, 0);
    iris.wobble = true;
    // Each wobbling call advances wobblePhase by 31 and keeps the centre within 4 pixels of (160,
    // 130) on each axis. After 66 calls the phase is 2046. The 67th would pass 2048, so it resets
    // to 0 rather than keeping the remainder, and the next call gives 31.
    for (int frame = 0; frame < 67; ++frame) {
        const IrisCentre c = irisCentre(iris);
        EXPECT_LE(std::abs(c.x - px(160)), 4 * 4096);
        EXPECT_LE(std::abs(c.y - px(130)), 4 * 4096);
    }
    EXPECT_EQ(iris.wobblePhase, 0) << "the 67th step of 31 passes 2048 and starts over";
    irisCentre(iris);
    EXPECT_EQ(iris.wobblePhase, 31);
}

}  // namespace
