/*
 * Tests the background drawing of drawFogBackground, drawSky and drawStars by reading back the
 * packets each one chains into the fixture's GPU list. Each test builds a camera through
 * cameraLooking, which loads its rotation into the GTE before the draw. drawSky also writes each
 * band's screen row into bands[k].screenY. Later checks rebuild the packets they expect from those
 * rows.
 */
#include "DrawFixture.h"

#include <game/camera/CameraMatrix.h>
#include <game/render/Background.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class BackgroundTest : public DrawFixture {
protected:
    // The camera sits at eye height 1000, so bands above 1000 should land above this pitch's
    // horizon and bands below it beneath.
    Camera cameraLooking(Angle pitch, Angle yaw) {
        Camera camera;
        camera.position = psyqo::Vec3::fromRaw(3000, 1000, -2000);
        camera.pitch = pitch;
        camera.yaw = yaw;
        camera.rotation = cameraMatrix(pitch, yaw);
        camera.loadRotation();
        gteClearV0();
        return camera;
    }
    // Heights fall from 0x5000 to -0x800, each band with its own colour; the last field starts at
    // 0 and receives the row drawSky computes.
    SkyBand bands[4] = {{0x5000, 0x400000, 0}, {0x800, 0x004000, 0}, {0, 0x000040, 0}, {-0x800, 0x101010, 0}};
};

TEST_F(BackgroundTest, FogBackgroundIsTheFogColourUnderTheMaskBit) {
    drawFogBackground(0xFF74646C);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE6000001});
    // The alpha byte of the fog colour 0xFF74646C is dropped and replaced by the packet's code,
    // leaving 0x2874646C over the full 320 by 240 screen.
    EXPECT_EQ(seen[1].words, (std::vector<uint32_t>{0x2874646C, at(0, 0), at(320, 0), at(0, 240), at(320, 240)}));
    EXPECT_EQ(seen[2].words, std::vector<uint32_t>{0xE6000000});
}

// The bands' reference point lies ahead of the camera, so heights above the
// eye show higher on screen than heights below it, whichever way it looks;
// a point beside the camera would put every band on one row.
TEST_F(BackgroundTest, SkyBandsFollowTheirHeightsWhereverTheCameraLooks) {
    for (Angle yaw : {0, 300, 512, 1024, -700}) {
        for (Angle pitch : {0, 102, -100}) {
            // Emptying the list keeps each camera's packets from piling onto the previous pass.
            testGpu.head = testGpu.tail = nullptr;
            const Camera camera = cameraLooking(pitch, yaw);
            drawSky(camera, 0x200000, bands, 4);
            EXPECT_LT(bands[1].screenY, bands[2].screenY) << pitch << "/" << yaw;
            EXPECT_LE(bands[0].screenY, bands[1].screenY) << pitch << "/" << yaw;
            EXPECT_GE(bands[3].screenY, 240) << "the last band reaches the bottom";
            // Height 1000 is the eye: its row is the horizon of this pitch.
            const uint32_t horizon = projectWorld(camera, camera.position.x.raw() + fixedSin(yaw) * 7,
                                                  camera.position.y.raw(), camera.position.z.raw() + fixedCos(yaw) * 7);
            // Band 1 at 0x800 (2048) is above the eye at 1000 and band 2 at 0 is below it, so
            // their rows must straddle the horizon.
            EXPECT_LT(bands[1].screenY, gpuprim::yOf(horizon)) << pitch << "/" << yaw;
            EXPECT_GT(bands[2].screenY, gpuprim::yOf(horizon)) << pitch << "/" << yaw;
        }
    }
}

TEST_F(BackgroundTest, SkyIsAGradientFromTheTopColourThroughEachBand) {
    const Camera camera = cameraLooking(0, 0);
    drawSky(camera, 0x200000, bands, 4);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 4u);
    // The first quad runs from row 0 in the top colour; each later quad starts at the previous
    // band's row and colour.
    int32_t top = 0;
    uint32_t colour = 0x200000;
    for (int k = 0; k < 4; ++k) {
        const int32_t y = bands[k].screenY;
        EXPECT_EQ(seen[k].words, (std::vector<uint32_t>{0x38000000u | colour, at(0, top), colour, at(320, top),
                                                        bands[k].colour, at(0, y), bands[k].colour, at(320, y)}))
            << k;
        top = y;
        colour = bands[k].colour;
    }
    // With pitch 0, the highest band may project far up, but its row is clamped.
    EXPECT_GE(bands[0].screenY, -40) << "rows are kept within -40..360";
}

TEST_F(BackgroundTest, NoBandsDrawNoSkyAndOneBandFillsTheScreen) {
    const Camera camera = cameraLooking(0, 0);
    drawSky(camera, 0x200000, bands, 0);
    EXPECT_TRUE(chained().empty());
    drawSky(camera, 0x200000, bands, 1);
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 1u);
    // A single band is pushed to row 240, the bottom edge, so it fills the whole screen.
    EXPECT_EQ(bands[0].screenY, 240);
}

TEST_F(BackgroundTest, StarsAreDotsWithACrossOnEveryFourth) {
    const Camera camera = cameraLooking(0, 0);
    eastl::vector<psyqo::Vec3> stars;
    // Seventeen stars lie 4000 ahead and 500 up, spread from x -800 to 800 in steps of 100.
    for (int n = 0; n < 17; ++n) stars.push_back(camera.position + psyqo::Vec3::fromRaw(n * 100 - 800, 500, 4000));
    drawStars(camera, stars);
    const std::vector<SeenPacket> seen = chained();
    // Five crossed stars (0, 4, 8, 12, 16) of five dots, twelve single dots.
    ASSERT_EQ(seen.size(), 5u * 5u + 12u);
    size_t i = 0;
    for (size_t n = 0; n < stars.size(); ++n) {
        const uint32_t star = projectWorld(camera, stars[n].x.raw(), stars[n].y.raw(), stars[n].z.raw());
        if (n % 4 == 0) {
            EXPECT_EQ(seen[i].words, (std::vector<uint32_t>{0x68FFFFFF, star})) << n;
            // Stars 0 and 16, the multiples of 16, take a glow that differs from the other crossed
            // stars.
            const uint32_t glow = n % 16 == 0 ? 0x6A1E96C8 : 0x6AB49696;
            for (int k = 1; k <= 4; ++k) EXPECT_EQ(seen[i + k].words[0], glow) << n;
            // The first glow dot sits one pixel left of the star, and the fourth sits one pixel
            // below it.
            EXPECT_EQ(seen[i + 1].words[1], at(gpuprim::xOf(star) - 1, gpuprim::yOf(star)));
            EXPECT_EQ(seen[i + 4].words[1], at(gpuprim::xOf(star), gpuprim::yOf(star) + 1));
            i += 5;
        } else {
            // Uncrossed stars pick a colour by n % 13, then n % 7. For example, star 13 takes the
            // first colour, stars 7 and 14 the second, and the rest grey.
            const uint32_t colour = n % 13 == 0 ? 0x3CB4C8 : (n % 7 == 0 ? 0xFFC8B4 : 0xC8C8C8);
            EXPECT_EQ(seen[i].words, (std::vector<uint32_t>{0x68000000 | colour, star})) << n;
            ++i;
        }
    }
}

}  // namespace
