/*
 * Checks the sparkle ring drawn around a character: its colour band by angle, its blend mode and
 * triangle code by size, where its six sparkles land, and how measuring a character's screen
 * height restarts it. measureScreenHeight sets the size, height and timing. drawSparkleRing then
 * projects the middle of that height, places the sparkles around it and records screenX/screenY.
 * The fixture loads the camera's rotation before each test.
 */
#include "DrawFixture.h"

#include <game/overlays/SparkleRingDraw.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class SparkleRingDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        camera.loadRotation();
    }
    Camera camera;
};

TEST_F(SparkleRingDrawTest, ColourBandsByTheWrappedAngle) {
    struct Case {
        int32_t angle;
        uint32_t colour;
    };
    // Angles wrap by 2048 before banding, and the bands split at -341 and 341. So 1500 becomes
    // -548 in the low band, -1500 becomes 548 in the high one, and 2148 becomes 100 in the middle.
    const Case cases[] = {{-1024, 0x8080FF}, {-342, 0x8080FF}, {-341, 0x945DC8}, {0, 0x945DC8},
                          {340, 0x945DC8},   {341, 0xD9A5F1},  {1024, 0xD9A5F1}, {2048 + 100, 0x945DC8},
                          {1500, 0x8080FF},  {-1500, 0xD9A5F1}};
    for (const Case& c : cases) EXPECT_EQ(sparkleRingColour(c.angle), c.colour) << c.angle;
}

TEST_F(SparkleRingDrawTest, BigRingsBlendSmallOnesAreOpaque) {
    struct Case {
        int32_t size;
        uint32_t mode;
        uint8_t code;
    };
    // A size above 0x3C000 gives mode 0xE1000260 with 0x22 triangles, and up to 0x3C000 but above
    // 0x32000 gives 0xE1000200 with the same triangles. 0x32000 and below gives 0xE1000000 with
    // 0x20 triangles. Every draw is one mode word and six triangles.
    const Case cases[] = {{0x3C001, 0xE1000260, 0x22}, {0x3C000, 0xE1000200, 0x22}, {0x32001, 0xE1000200, 0x22},
                          {0x32000, 0xE1000000, 0x20}, {0x1000, 0xE1000000, 0x20}};
    for (const Case& c : cases) {
        testGpu.head = testGpu.tail = nullptr;
        SparkleRing ring;
        ring.size = Fixed::fromRaw(c.size);
        drawSparkleRing(ring, camera, psyqo::Vec3::fromRaw(0, 0, 3000));
        const std::vector<SeenPacket> seen = chained();
        ASSERT_EQ(seen.size(), 7u) << c.size;
        EXPECT_EQ(seen[0].words, std::vector<uint32_t>{c.mode}) << c.size;
        for (size_t i = 1; i < 7; ++i) EXPECT_EQ(seen[i].code(), c.code) << c.size;
    }
}

TEST_F(SparkleRingDrawTest, SparklesSitOnTheRingAroundTheMiddleOfTheHeight) {
    SparkleRing ring;
    ring.size = Fixed::fromInt(40);
    ring.angle = 512;
    ring.height = 1000;
    // The middle of the height lands on the screen centre.
    drawSparkleRing(ring, camera, psyqo::Vec3::fromRaw(0, -500, 3000));
    // The projected middle of the height is stored on the ring by the draw.
    EXPECT_EQ(ring.screenX, 160);
    EXPECT_EQ(ring.screenY, 120);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 7u);
    // The first sparkle is at the top: 40 pixels above the centre, a
    // triangle of half-width 6 (40 x 0.15) pointing along the ring.
    EXPECT_EQ(seen[1].words, (std::vector<uint32_t>{0x20D9A5F1, at(160, 74), at(160, 86), at(172, 80)}));
    // The fourth is half a turn on: below the centre.
    EXPECT_EQ(seen[4].words[3], at(148, 160));
}

TEST_F(SparkleRingDrawTest, MeasuringStartsTheRingFromTheCharactersHeightOnScreen) {
    SparkleRing ring;
    ring.angle = 300;
    ring.time = Fixed::fromInt(3);
    const psyqo::Vec3 feet = psyqo::Vec3::fromRaw(0, 0, 3000);
    // Measuring resets angle and time, keeps the given height and sets a duration of 3072, which
    // is 0.75 in 4.12. The size is the feet-to-top span in pixels times that same 3072.
    measureScreenHeight(ring, camera, feet, 717);
    EXPECT_EQ(ring.angle, 0);
    EXPECT_EQ(ring.height, 717);
    EXPECT_EQ(ring.time.raw(), 0);
    EXPECT_EQ(ring.duration.raw(), 3072);
    EXPECT_EQ(ring.screenY, 120) << "the first measure has no height yet: the feet";
    const int32_t span = 120 - gpuprim::yOf(projectWorld(camera, 0, 717, 3000));
    EXPECT_EQ(ring.size.raw(), span * 3072);
    measureScreenHeight(ring, camera, feet, 717);
    // 358 is half of 717 rounded down: once a height is stored, screenY follows its projected
    // middle.
    EXPECT_EQ(ring.screenY, gpuprim::yOf(projectWorld(camera, 0, 358, 3000))) << "then the middle";
}

}  // namespace
