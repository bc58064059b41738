// Semi-transparency, per texel and per mode, and the mask bit.
#include "PsxGpuFixture.h"

using namespace gputest;

namespace {

using PsxGpuBlend = PsxGpuFixture;

constexpr uint32_t colour5(int r, int g, int b) { return rgb(uint32_t(r * 8), uint32_t(g * 8), uint32_t(b * 8)); }
// A background fill of a 5-bit colour.
std::vector<uint32_t> background(int r, int g, int b) { return {0x02000000 | colour5(r, g, b), xy(0, 0), xy(64, 64)}; }
std::vector<uint32_t> semiMode(int mode) { return {drawMode(uint16_t(mode << 5))}; }

}  // namespace

TEST_F(PsxGpuBlend, EachModeAppliesItsFormula) {
    const struct {
        int mode;
        int f[3];
        uint16_t expected;
    } cases[] = {
        {0, {8, 4, 24}, px(14, 7, 15)},    // B/2 + F/2
        {0, {3, 7, 5}, px(11, 8, 5)},      // halves round down as the console's do
        {1, {8, 4, 24}, px(28, 14, 30)},   // B + F
        {1, {20, 30, 30}, px(31, 31, 31)}, // saturates
        {2, {8, 4, 24}, px(12, 6, 0)},     // B - F, clamped at 0
        {3, {8, 4, 24}, px(22, 11, 12)},   // B + F/4
        {3, {3, 7, 5}, px(20, 11, 7)},     // quarters round down
    };
    for (const auto& c : cases) {
        frameInVram({background(20, 10, 6),
                     semiMode(c.mode),
                     {0x62000000 | colour5(c.f[0], c.f[1], c.f[2]), xy(0, 0), xy(2, 2)}});
        EXPECT_EQ(at(1, 1), c.expected) << "mode " << c.mode << " F " << c.f[0] << "," << c.f[1] << "," << c.f[2];
        EXPECT_EQ(at(2, 1), px(20, 10, 6));
    }
}

TEST_F(PsxGpuBlend, ATexturedPolygonsPageChoosesTheModeOfWhatFollows) {
    ASSERT_TRUE(upload({px(8, 4, 24, 1)}, 64, 0, 1, 1));
    const uint16_t subtract = page(64, 0, 2, 2);
    frameInVram({background(20, 10, 6),
                 semiMode(1),
                 {0x26808080, xy(0, 0), uv(0, 0), xy(4, 0), uv(0, 0, subtract), xy(0, 4), uv(0, 0)},
                 // Untextured semi-transparent primitives use the mode the polygon left.
                 {0x62000000 | colour5(4, 4, 4), xy(10, 0), xy(1, 1)}});
    EXPECT_EQ(at(0, 0), px(12, 6, 0, 1));
    EXPECT_EQ(at(10, 0), px(16, 6, 2));
}

TEST_F(PsxGpuBlend, OnlyTexelsWithTheirBitSetBlendInASemiTransparentPrimitive) {
    // Opaque texel, semi-transparent texel, transparent texel.
    ASSERT_TRUE(upload({px(2, 4, 6), px(8, 4, 24, 1), 0}, 64, 0, 3, 1));
    frameInVram({background(20, 10, 6), {drawMode(page(64, 0, 2, 1))}, {0x67000000, xy(0, 0), uv(0, 0), xy(3, 1)}});
    EXPECT_EQ(row(0, 0, 3), (std::vector<uint16_t>{px(2, 4, 6), px(28, 14, 30, 1), px(20, 10, 6)}));

    // The same texels in an opaque primitive are all opaque.
    frameInVram({background(20, 10, 6), {drawMode(page(64, 0, 2, 1))}, {0x65000000, xy(0, 0), uv(0, 0), xy(3, 1)}});
    EXPECT_EQ(row(0, 0, 3), (std::vector<uint16_t>{px(2, 4, 6), px(8, 4, 24, 1), px(20, 10, 6)}));
}

TEST_F(PsxGpuBlend, PrimitivesOfOneSemiTransparentRunKeepTheirOrder) {
    const uint16_t blended = px(4, 4, 4, 1), opaque = px(9, 9, 9);
    ASSERT_TRUE(upload({blended, blended, blended, blended, opaque, opaque, opaque, opaque}, 64, 0, 8, 1));
    frameInVram({background(10, 10, 10),
                 {drawMode(page(64, 0, 2, 1))},
                 // Blended texels first, opaque ones over them: the opaque ones win.
                 {0x67000000, xy(0, 0), uv(0, 0), xy(4, 1)},
                 {0x67000000, xy(2, 0), uv(4, 0), xy(4, 1)},
                 // Opaque first, blended over them: the blend lands on the opaque texels.
                 {0x67000000, xy(0, 2), uv(4, 0), xy(4, 1)},
                 {0x67000000, xy(2, 2), uv(0, 0), xy(4, 1)}});
    EXPECT_EQ(row(0, 0, 6), (std::vector<uint16_t>{px(14, 14, 14, 1), px(14, 14, 14, 1), opaque, opaque, opaque, opaque}));
    EXPECT_EQ(row(0, 2, 6), (std::vector<uint16_t>{opaque, opaque, px(13, 13, 13, 1), px(13, 13, 13, 1),
                                                   px(14, 14, 14, 1), px(14, 14, 14, 1)}));
}

TEST_F(PsxGpuBlend, SetMaskMarksEveryPixelDrawn) {
    frameInVram({background(1, 1, 1),
                 {0xE6000001},
                 {0x60000000 | colour5(5, 5, 5), xy(0, 0), xy(2, 1)},
                 {0xE6000000},
                 {0x60000000 | colour5(6, 6, 6), xy(2, 0), xy(2, 1)}});
    EXPECT_EQ(row(0, 0, 5), (std::vector<uint16_t>{px(5, 5, 5, 1), px(5, 5, 5, 1), px(6, 6, 6), px(6, 6, 6), px(1, 1, 1)}));
}

TEST_F(PsxGpuBlend, CheckMaskKeepsMaskedPixelsFromBeingDrawnOver) {
    // Texels carry the mask bit into video memory too.
    ASSERT_TRUE(upload({px(3, 3, 3, 1)}, 64, 0, 1, 1));
    frameInVram({background(1, 1, 1),
                 {0xE6000001},
                 {0x60000000 | colour5(5, 5, 5), xy(0, 0), xy(1, 1)},
                 {0xE6000000},
                 {drawMode(page(64, 0, 2))},
                 {0x6D000000, xy(1, 0), uv(0, 0)},
                 {0xE6000002},
                 {0x60000000 | colour5(9, 9, 9), xy(0, 0), xy(4, 1)},
                 {0xE6000000}});
    EXPECT_EQ(row(0, 0, 4), (std::vector<uint16_t>{px(5, 5, 5, 1), px(3, 3, 3, 1), px(9, 9, 9), px(9, 9, 9)}));
}

TEST_F(PsxGpuBlend, SetAndCheckBlendsOverlappingPrimitivesOnlyOnce) {
    // The way a blob shadow is drawn: every pixel darkened once, however
    // many of its triangles cover it.
    frameInVram({background(20, 20, 20),
                 {0x28000000 | colour5(9, 9, 9), xy(0, 0), xy(4, 0), xy(0, 1), xy(4, 1)},  // the ground
                 semiMode(2),
                 {0xE6000003},
                 {0x62000000 | colour5(2, 2, 2), xy(0, 0), xy(3, 1)},
                 {0x62000000 | colour5(2, 2, 2), xy(1, 0), xy(3, 1)},
                 {0xE6000000}});
    EXPECT_EQ(row(0, 0, 5), (std::vector<uint16_t>{px(7, 7, 7, 1), px(7, 7, 7, 1), px(7, 7, 7, 1), px(7, 7, 7, 1),
                                                   px(20, 20, 20)}));
}

TEST_F(PsxGpuBlend, MaskBitsFromEarlierFramesAndUploadsAreChecked) {
    ASSERT_TRUE(upload({px(1, 2, 3, 1), px(4, 5, 6)}, 0, 100, 2, 1));
    frameInVram({{0xE6000001}, {0x68000000 | colour5(7, 7, 7), xy(2, 100)}, {0xE6000000}});
    gpu.endFrame();
    frameInVram({{0xE6000002}, {0x60000000 | colour5(9, 9, 9), xy(0, 100), xy(3, 1)}, {0xE6000000}});
    EXPECT_EQ(row(0, 100, 3), (std::vector<uint16_t>{px(1, 2, 3, 1), px(9, 9, 9), px(7, 7, 7, 1)}));
}

TEST_F(PsxGpuBlend, BlendedTexelsStillLandOnMaskedPixelsWhenTheMaskIsNotChecked) {
    ASSERT_TRUE(upload({px(8, 4, 24, 1), px(1, 1, 1)}, 64, 0, 2, 1));
    frameInVram({background(20, 10, 6),
                 {0xE6000001},
                 {0x60000000 | colour5(20, 10, 6), xy(0, 0), xy(2, 1)},
                 {0xE6000000},
                 {drawMode(page(64, 0, 2, 1))},
                 {0x67000000, xy(0, 0), uv(0, 0), xy(2, 1)}});
    EXPECT_EQ(row(0, 0, 2), (std::vector<uint16_t>{px(28, 14, 30, 1), px(1, 1, 1)}));
}

TEST_F(PsxGpuBlend, AFillClearsTheMaskBit) {
    frameInVram({{0xE6000001},
                 {0x60000000 | colour5(5, 5, 5), xy(0, 0), xy(2, 1)},
                 {0x02000000 | colour5(3, 3, 3), xy(0, 0), xy(1, 1)},
                 {0xE6000002},
                 {0x60000000 | colour5(9, 9, 9), xy(0, 0), xy(2, 1)},
                 {0xE6000000}});
    EXPECT_EQ(row(0, 0, 2), (std::vector<uint16_t>{px(9, 9, 9), px(5, 5, 5, 1)}));
}

TEST_F(PsxGpuBlend, CheckedSemiTransparencyLeavesMaskedPixelsAndBlendsTheOthersOnce) {
    const struct {
        int mode;
        uint16_t blended;
    } cases[] = {
        {0, px(14, 7, 15)}, {1, px(28, 14, 30)}, {2, px(12, 6, 0)}, {3, px(22, 11, 12)},
    };
    for (const auto& c : cases) {
        const uint16_t masked = px(20, 10, 6, 1), bg = px(20, 10, 6);
        // Set and check: two overlapping primitives blend each pixel once.
        frameInVram({background(20, 10, 6),
                     {0xE6000001},
                     {0x60000000 | colour5(20, 10, 6), xy(0, 0), xy(1, 2)},
                     semiMode(c.mode),
                     {0xE6000003},
                     {0x62000000 | colour5(8, 4, 24), xy(0, 0), xy(2, 1)},
                     {0x62000000 | colour5(8, 4, 24), xy(1, 0), xy(2, 1)},
                     // Check only: the mask bit written is the fragment's own.
                     {0xE6000002},
                     {0x62000000 | colour5(8, 4, 24), xy(0, 1), xy(3, 1)},
                     {0xE6000000}});
        const uint16_t blendedAndMasked = uint16_t(c.blended | 0x8000);
        EXPECT_EQ(row(0, 0, 4), (std::vector<uint16_t>{masked, blendedAndMasked, blendedAndMasked, bg}))
            << "mode " << c.mode;
        EXPECT_EQ(row(0, 1, 4), (std::vector<uint16_t>{masked, c.blended, c.blended, bg})) << "mode " << c.mode;
    }
}

TEST_F(PsxGpuBlend, CheckedTexturedPrimitivesKeepOffMaskedPixelsWithEveryTexel) {
    ASSERT_TRUE(upload({px(2, 4, 6), px(8, 4, 24, 1), px(2, 4, 6), px(8, 4, 24, 1)}, 64, 0, 2, 2));
    frameInVram({background(20, 10, 6),
                 {0xE6000001},
                 {0x60000000 | colour5(20, 10, 6), xy(0, 0), xy(2, 1)},
                 {0xE6000002},
                 {drawMode(page(64, 0, 2, 1))},
                 {0x67000000, xy(0, 0), uv(0, 0), xy(2, 2)},
                 {0xE6000000}});
    EXPECT_EQ(row(0, 0, 2), (std::vector<uint16_t>{px(20, 10, 6, 1), px(20, 10, 6, 1)}));
    EXPECT_EQ(row(0, 1, 2), (std::vector<uint16_t>{px(2, 4, 6), px(28, 14, 30, 1)}));
}

TEST_F(PsxGpuBlend, SemiTransparentPrimitivesAmongOpaqueOnesLandInChainOrderFromFewDrawCalls) {
    // Semi-transparent and opaque primitives in turn, overlapping, with a
    // change of blend mode: the picture is that of drawing them one by one.
    // Unchecked, all of it takes one solid draw and one per blend mode; a
    // checked mask, whose bits the blending texels set, keeps them in order
    // primitive by primitive.
    const uint16_t blended = px(4, 4, 4, 1), opaque = px(9, 9, 9);
    ASSERT_TRUE(upload({blended, blended, blended, blended, opaque, opaque, opaque, opaque}, 64, 0, 8, 1));
    const uint16_t added = px(14, 14, 14, 1), bg = px(10, 10, 10);
    const struct {
        uint32_t mask;
        std::vector<uint16_t> expected;
        int drawCalls;
    } cases[] = {
        {0xE6000000, {added, added, opaque, px(11, 11, 11), bg, px(0, 1, 2), px(0, 1, 2), bg}, 3},
        {0xE6000002, {added, added, added, added, bg, px(0, 1, 2), px(0, 1, 2), bg}, 6},
    };
    for (const auto& c : cases) {
        frameInVram({background(10, 10, 10),
                     {c.mask},
                     {drawMode(page(64, 0, 2, 1))},
                     {0x67000000, xy(0, 0), uv(0, 0), xy(4, 1)},             // adds its texels
                     {0x65000000, xy(2, 0), uv(4, 0), xy(4, 1)},             // opaque over half of it
                     {0x62000000 | colour5(2, 2, 2), xy(3, 0), xy(2, 1)},    // adds over the opaque one
                     {0x60000000 | colour5(1, 2, 3), xy(5, 0), xy(2, 1)},    // opaque
                     semiMode(2),
                     {0x62000000 | colour5(1, 1, 1), xy(4, 0), xy(3, 1)},    // subtracts
                     {0xE6000000}});
        EXPECT_EQ(row(0, 0, 8), c.expected) << "mask word " << std::hex << c.mask;
        EXPECT_EQ(gpu.drawCallsLastFrame(), c.drawCalls) << "mask word " << std::hex << c.mask;
    }
}
