/*
 * Checks the fog state kept in globals. setFogNearFar validates a near/far pair, derives the
 * depth-cue constants and copies them into the GTE's DQA and DQB, and reloadFogDepthCue recomputes
 * them from the stored pair. applyFogToColor packs fog-adjusted channels, and currentFogDraw picks
 * how fog is drawn. The fixture resets the GTE and fog around each test because that state
 * outlives a test.
 */
#include "DrawFixture.h"

#include <engine/view/Fog.h>
#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class FogTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpGte();
        resetFog();
    }
    void TearDown() override { resetFog(); }
};

TEST_F(FogTest, NearAndFarGiveTheDepthCueConstants) {
    struct Case {
        int32_t near, far, dqa, dqb;
    };
    const Case cases[] = {
        {737, 4915, -1387, 0x012D2000},
        {1475, 4751, -3422, 24330240},
        // t below -0x4FFFFF: DQA saturates.
        {30000, 60000, -0x7FFF, 33554432},
    };
    for (const Case& c : cases) {
        setFogNearFar(c.near, c.far);
        EXPECT_EQ(fogNear, c.near);
        EXPECT_EQ(fogFar, c.far);
        EXPECT_EQ(fogDqa, c.dqa) << c.near << " " << c.far;
        EXPECT_EQ(fogDqb, c.dqb) << c.near << " " << c.far;
        EXPECT_EQ(gte.DQA, c.dqa);
        EXPECT_EQ(gte.DQB, c.dqb);
    }
}

TEST_F(FogTest, PairsThatAreNotNearBeforeFarOrOverflowLeaveTheFogAsItWas) {
    // A known pair comes first, so each refused pair below can be seen to change nothing, GTE
    // registers included.
    setFogNearFar(737, 4915);
    const struct {
        int32_t near, far;
    } refused[] = {
        {0, 4915},          {737, 0},  {4915, 4915},
        {5000, 4000},       {-5, 100}, {100000, 200000},  // near x far beyond 32 bits
        {1, 600000},                                      // far x 4096 beyond 32 bits
        {1000000, 1000001},
    };
    for (const auto& r : refused) {
        setFogNearFar(r.near, r.far);
        EXPECT_EQ(fogNear, 737) << r.near << " " << r.far;
        EXPECT_EQ(fogFar, 4915);
        EXPECT_EQ(fogDqa, -1387);
        EXPECT_EQ(fogDqb, 0x012D2000);
        EXPECT_EQ(gte.DQA, -1387);
        EXPECT_EQ(gte.DQB, 0x012D2000);
    }
}

TEST_F(FogTest, FrameRefreshReloadsTheGteFromTheStoredPairOnly) {
    gte.DQA = 5;
    gte.DQB = 6;
    reloadFogDepthCue();  // no pair stored yet
    EXPECT_EQ(gte.DQA, 5);
    EXPECT_EQ(gte.DQB, 6);

    // A level script stores a pair with constants of its own.
    fogNear = 737;
    fogFar = 4915;
    // These constants do not match the pair: the reload recomputes them from near and far, then
    // writes them back as well as into the GTE.
    fogDqa = 1;
    fogDqb = 2;
    reloadFogDepthCue();
    EXPECT_EQ(gte.DQA, -1387);
    EXPECT_EQ(gte.DQB, 0x012D2000);
    EXPECT_EQ(fogDqa, -1387);
    EXPECT_EQ(fogDqb, 0x012D2000);
    EXPECT_EQ(fogNear, 737);
}

TEST_F(FogTest, ApplyFogAddsTheFogColourLessTheBiasPerChannelClamped) {
    fogColorBias = 30;
    // Red sits in the low byte: 20 - 30 clamps to 0, 200 - 30 = 0xAA and 255 - 30 = 0xE1, giving
    // 0x00E1AA00.
    EXPECT_EQ(applyFogToColor(20, 200, 255), 0x00E1AA00u);
    fogColorBias = 0;
    fogColor = 0x04080C;
    EXPECT_EQ(applyFogToColor(0x10, 0x10, 0x10), 0x14181Cu);
    fogColor = 0xFFFFFF;
    // Sums above 255 clamp per channel.
    EXPECT_EQ(applyFogToColor(1, 2, 3), 0xFFFFFFu);
    fogColor = 0;
    fogColorBias = INT32_MIN;
    // Subtracting INT32_MIN pushes every channel past 255, where it clamps to 0xFF.
    EXPECT_EQ(applyFogToColor(0, 0, 0), 0xFFFFFFu);
}

TEST_F(FogTest, ModeOtherThanOverlayDrawsAsDepthCue) {
    // After resetFog the fog is off; with fog enabled, only mode 1 draws as an overlay.
    EXPECT_EQ(currentFogDraw(), FogDraw::Off);
    fogEnabled = true;
    fogMode = 0;
    EXPECT_EQ(currentFogDraw(), FogDraw::DepthCue);
    fogMode = 7;
    EXPECT_EQ(currentFogDraw(), FogDraw::DepthCue);
    fogMode = 1;
    EXPECT_EQ(currentFogDraw(), FogDraw::Overlay);
}

}  // namespace
