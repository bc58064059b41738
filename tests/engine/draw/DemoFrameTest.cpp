// One whole frame of the demo level drawn headless through the GPU emulation
// and compared with the picture kept in the repository.
#include "DemoScene.h"
#include "GlTestContext.h"
#include "ReferencePicture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(DemoFrameTest, DemoLevelFrameMatchesTheReferencePicture) {
    GlTestContext context(demo::kWidth, demo::kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    demo::Scene scene;
    scene.drawFrame();
    EXPECT_EQ(scene.packets->currentBuffer().refusedPackets, 0u);
    scene.renderFrame();
    const auto result =
        reference::compareWithReference({demo::kWidth, demo::kHeight, scene.readFrame()}, "engine/draw", "demo_frame");
    if (result.updated) GTEST_SKIP() << "reference written";
    EXPECT_EQ(result.problem, "");
}

TEST(DemoFrameTest, FrameDrawsTheLevelTheFigureItsShadowBillboardsAndText) {
    GlTestContext context(demo::kWidth, demo::kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    demo::Scene scene;
    scene.drawFrame();
    // Walk what was chained and count the kinds of packet the frame holds.
    size_t textured = 0, shadows = 0, billboards = 0, sprites = 0;
    for (const Fragment* f = scene.gpu.head; f; f = f->next) {
        if (!f->count) continue;
        const uint32_t w = f->words()[0];
        const uint8_t code = uint8_t(w >> 24);
        if (code == 0x34 || code == 0x36 || code == 0x3C || code == 0x3E) ++textured;
        if (w == 0xE1000240) ++shadows;
        if (code == 0x3C && (w & 0xFFFFFF) == 0x808080) ++billboards;
        if (code == 0x64) ++sprites;
    }
    EXPECT_GT(textured, 50u);
    EXPECT_GT(shadows, 0u);
    EXPECT_GE(billboards, 1u);
    EXPECT_EQ(sprites, std::strlen(demo::kCaption));
}

}  // namespace
