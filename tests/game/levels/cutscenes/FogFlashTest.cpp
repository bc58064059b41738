// The fog flash's offsets: its exact rounding and how deep each kind goes.
#include <game/levels/cutscenes/FogFlash.h>

#include <engine/view/Fog.h>

#include <gtest/gtest.h>

namespace {

TEST(FogFlashTest, OffsetsRoundToTheNearestWithHalvesAwayFromZero) {
    struct Row {
        int32_t base;
        int32_t depth;
        int32_t t;
        int32_t offset;
    };
    const Row rows[] = {
        {0, -4096, 0, 0},
        {0, -4096, 4096, -4096},
        {0, -4096, 2048, -2048},
        {100, -4096, 0, 100},
        {100, -4096, 4096, -4096},
        {100, -4096, 2048, -1998},
        // -2047.5 and 0.5: both away from zero.
        {1, -4096, 2048, -2048},
        {1, 0, 2048, 1},
        {-300, -2048, 1, -300},
        {-300, -2048, 4095, -2048},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fogFlashOffset(row.base, row.depth, Fixed::fromRaw(row.t)), row.offset)
            << row.base << " toward " << row.depth << " at " << row.t;
}

TEST(FogFlashTest, TheDepthByFogModeIsHalvedInDepthCueFogOnly) {
    // fogMode is a global, so it is saved here and put back at the end, leaving other tests with
    // their own mode.
    const int32_t saved = fogMode;
    fogMode = kFogDepthCue;
    EXPECT_EQ(fogFlashDepth(FogFlashDepth::ByFogMode), -2048);
    EXPECT_EQ(fogFlashDepth(FogFlashDepth::Full), -4096);
    fogMode = kFogOverlay;
    EXPECT_EQ(fogFlashDepth(FogFlashDepth::ByFogMode), -4096);
    EXPECT_EQ(fogFlashDepth(FogFlashDepth::Full), -4096);
    fogMode = saved;
}

}  // namespace
