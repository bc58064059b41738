/*
 * Checks haloRadius and drawLightHalo against a fixture that records each drawn packet with its
 * depth slot. Each drawing test sets the fog mode and the light's position, draws one halo, then
 * reads the packets in sorted order: a few single-word packets first, then the fan's 0x32 pieces.
 * The last test also checks that a culled light takes no arena space.
 */
#include "DrawFixture.h"

#include <engine/level/LevelRecords.h>
#include <game/render/LightHalos.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class LightHalosTest : public DrawFixture {
protected:
    // The fixture's own setup runs first, then the camera's rotation is loaded before any test
    // draws with it.
    void SetUp() override {
        DrawFixture::SetUp();
        camera.loadRotation();
        light.color = 0x4080C0;
        light.size = Fixed::fromInt(20);
    }
    Camera camera;  // at the origin looking along +z
    Light light;
};

TEST_F(LightHalosTest, RadiusShrinksWithDistanceAndSmallHalos) {
    struct Case {
        int32_t n, d, e;
    };
    // Each case is size n at distance d giving radius e: size 20 gives 50 at 355 and 755 but 20 at
    // 1355, and 25 at the negative distance -445.
    const Case cases[] = {{20, 355, 50}, {20, 755, 50}, {20, 1355, 20}, {20, 355 - 800, 25}, {14, 355, 25},
                          {2, 355, 5},   {1, 375, 3},   {0, 1000, 0}};
    for (const Case& c : cases) EXPECT_EQ(haloRadius(c.n, c.d), c.e) << c.n << " at " << c.d;
}

TEST_F(LightHalosTest, HaloIsAnAdditiveFanBehindItsLightClampedToTheTable) {
    fogMode = kFogDepthCue;
    light.position = psyqo::Vec3::fromRaw(0, 0, 2000);  // depth slot 666, fan slot 111
    drawLightHalo(light, camera);
    const std::vector<SeenPacket> seen = sorted();
    ASSERT_EQ(seen.size(), 17u);
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE1000220});
    // Every packet, the first included, lands at slot 666 - 555 = 111.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].depth, 666 - 555) << i;
    for (size_t i = 1; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].code(), 0x32) << i;
        // The light lies on the camera's axis, so each fan piece's second word matches at(160,
        // 120).
        EXPECT_EQ(seen[i].words[1], at(160, 120)) << "the fan turns about the light";
        EXPECT_EQ(seen[i].words[2], 0u);
        EXPECT_EQ(seen[i].words[4], 0u);
    }
}

// Overlay fog: the mask is switched off just in front of the light and set
// again before the fan, which sits at slot 0 once its depth runs below the
// table (400 - 555).
TEST_F(LightHalosTest, InOverlayFogTheMaskFramesTheHalo) {
    fogMode = kFogOverlay;
    light.position = psyqo::Vec3::fromRaw(0, 0, 1200);  // depth slot 400
    drawLightHalo(light, camera);
    const std::vector<SeenPacket> seen = sorted();
    ASSERT_EQ(seen.size(), 19u);
    EXPECT_EQ(seen[0].depth, 400 - 355);
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE6000000});
    EXPECT_EQ(seen[1].words, std::vector<uint32_t>{0xE6000001});
    EXPECT_EQ(seen[2].words, std::vector<uint32_t>{0xE1000220});
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i].depth, 0) << i;
    for (size_t i = 3; i < seen.size(); ++i) EXPECT_EQ(seen[i].code(), 0x32) << i;
}

TEST_F(LightHalosTest, LightsFarAwayOrBehindTheCameraHaveNoHalo) {
    light.position = psyqo::Vec3::fromRaw(0, 0, -1000);
    drawLightHalo(light, camera);
    // 11585 and 11586 bracket the distance cut-off, so moving the limit by one unit fails this
    // test.
    light.position = psyqo::Vec3::fromRaw(0, 0, 11586);  // squared distance just above 8.0
    drawLightHalo(light, camera);
    EXPECT_TRUE(sorted().empty());
    EXPECT_EQ(arenaUsed(), 0u);
    light.position = psyqo::Vec3::fromRaw(0, 0, 11585);  // just within
    drawLightHalo(light, camera);
    EXPECT_FALSE(sorted().empty());
}

}  // namespace
