/*
 * Tests the capture effect's packet builders and one real GPU run. captureSize gives the shrinking
 * size for each step. The reduction draws the captured screen into that smaller area as two quads
 * that meet at the split. The stretch draws the reduced picture back over the whole 320 by 240
 * screen. The DrawFixture tests compare chained packet words. The GL test runs the GPU emulation
 * and reads a pixel back from its framebuffer to check which buffer the copy took.
 */
#include "DrawFixture.h"

#include <GlTestContext.h>
#include <game/overlays/CaptureEffect.h>
#include <game/render/ScreenPackets.h>

#include <glad/gl.h>
#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class CaptureEffectTest : public DrawFixture {};

TEST_F(CaptureEffectTest, StepSizesShrinkByAFifthAndStayWithinTheReductionArea) {
    struct Case {
        int32_t step, width, height, split;
    };
    // The table matches 256, 192 and 128 times 0.8 to the power of the step, truncated. For step
    // 3, 256 × 0.512 = 131.07 gives 131, where taking a fifth off 163 would give 130. Negative
    // steps behave like step 0, and from step 19 on the sizes hold at 4, 3 and 2.
    const Case cases[] = {{-1, 256, 192, 128}, {0, 256, 192, 128}, {1, 204, 153, 102}, {2, 163, 122, 81},
                          {3, 131, 98, 65},    {4, 104, 78, 52},   {5, 83, 62, 41},     {6, 67, 50, 33},
                          {7, 53, 40, 26},     {8, 42, 32, 21},    {9, 34, 25, 17},     {10, 27, 20, 13},
                          {11, 21, 16, 10},    {12, 17, 13, 8},    {13, 14, 10, 7},     {14, 11, 8, 5},
                          {15, 9, 6, 4},       {16, 7, 5, 3},      {19, 4, 3, 2},       {1000000, 4, 3, 2}};
    for (const Case& c : cases) {
        const CaptureSize s = captureSize(c.step);
        EXPECT_EQ(s.width, c.width) << c.step;
        EXPECT_EQ(s.height, c.height) << c.step;
        EXPECT_EQ(s.split, c.split) << c.step;
    }
}

TEST_F(CaptureEffectTest, ReductionDrawsBothHalvesOfTheCaptureIntoTheSpareArea) {
    // Step 1 gives 204 by 153 with a split of 102. So the left quad spans x 0 to 102 and the right
    // quad 102 to 204, each with its own texture-page word.
    chainCaptureReduction(captureSize(1));
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].words, (std::vector<uint32_t>{0x02000000, at(320, 256), 192u << 16 | 256u}));
    EXPECT_EQ(seen[1].words, (std::vector<uint32_t>{0xE3040140, 0xE406FE3F, 0xE5080140}));
    EXPECT_EQ(seen[2].words, (std::vector<uint32_t>{0x2C808080, at(0, 0), texcoord(0, 0), at(102, 0),
                                                    texcoord(160, 0, 0x12B), at(0, 153), texcoord(0, 240),
                                                    at(102, 153), texcoord(160, 240)}));
    EXPECT_EQ(seen[3].words, (std::vector<uint32_t>{0x2C808080, at(102, 0), texcoord(32, 0), at(204, 0),
                                                    texcoord(192, 0, 0x12D), at(102, 153), texcoord(32, 240),
                                                    at(204, 153), texcoord(192, 240)}));
}

TEST_F(CaptureEffectTest, StretchCoversTheScreenFromTheReducedPicture) {
    // The environment and clear packets are built by testGpu for buffer 1 rather than written out.
    // The stretch quad's texcoords reach 6 and 4, one less than step 16's 7 by 5.
    testGpu.bufferIndex = 1;
    chainCaptureStretch(captureSize(16));
    const std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 3u);
    std::vector<uint32_t> environment(3), clear(3);
    testGpu.buildDrawEnvironment(environment.data());
    testGpu.buildClearCommand(clear.data(), 0);
    EXPECT_EQ(seen[0].words, environment);
    EXPECT_EQ(seen[1].words, clear);
    EXPECT_EQ(seen[2].words, (std::vector<uint32_t>{0x2C808080, at(0, 0), texcoord(0, 0), at(320, 0),
                                                    texcoord(6, 0, 0x115), at(0, 240), texcoord(0, 4),
                                                    at(320, 240), texcoord(6, 4)}));
}

// Drawn by the GPU emulation: the previous frame fills its display buffer
// red; the next frame's copy must bring red into the capture area, not the
// black of the buffer it is about to draw into.
TEST(CaptureEffectGpuTest, TheCopyTakesThePictureShownLastFrame) {
    GlTestContext context;
    ASSERT_TRUE(context.ok()) << context.error();
    PsxGpu emulation;
    {
        // The working folder is changed only around init, while the emulation sets itself up.
        WorkingFolder shaders(sourceDir());
        emulation.init();
    }
    auto packets = std::make_unique<FramePackets>();
    // The globals point at this test's objects and are cleared at the end, since the packets are
    // freed when the test returns.
    framePackets = packets.get();
    gpu = &emulation;
    for (int frame = 0; frame < 3; ++frame) {
        // The frame the player sees: red, then green, then blue.
        const uint32_t colour = 0xFFu << (8 * frame);
        packets->currentBuffer().reset();
        screen::chainClear(colour);
        emulation.renderFrame();
        emulation.endFrame();
        // The next frame copies it aside first thing.
        packets->currentBuffer().reset();
        chainCaptureCopy(lastShownBufferTop());
        emulation.renderFrame();
        uint16_t pixel = 0;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, emulation.vramFramebuffer[emulation.bufferIndex]);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        glPixelStorei(GL_PACK_ALIGNMENT, 2);
        // The pixel is read as one 16-bit 1-5-5-5 value, hence the alignment of 2. Masking the
        // alpha bit leaves 0x1F, 0x3E0 and 0x7C00 for red, green and blue.
        glReadPixels(kCaptureAreaX + 100, kCaptureAreaY + 100, 1, 1, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, &pixel);
        EXPECT_EQ(pixel & 0x7FFF, 0x1F << (5 * frame)) << "frame " << frame;
        emulation.endFrame();
    }
    framePackets = nullptr;
    gpu = nullptr;
}

}  // namespace
