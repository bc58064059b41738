// One whole frame of the demo level drawn headless through the GPU emulation
// and compared with the picture kept in the repository. Set
// KORUM_UPDATE_REFERENCE=1 to write a new reference after a deliberate change.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <stb_image.h>

#include "DemoScene.h"
#include "GlTestContext.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

std::filesystem::path referencePath() { return sourceDir() / "tests/engine/reference/demo_frame.png"; }

bool writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgb) {
    std::filesystem::create_directories(path.parent_path());
    return stbi_write_png(path.c_str(), demo::kWidth, demo::kHeight, 3, rgb.data(), demo::kWidth * 3) != 0;
}

std::vector<uint8_t> readPng(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return {};
    std::vector<uint8_t> out;
    if (w == demo::kWidth && h == demo::kHeight) out.assign(data, data + size_t(w) * h * 3);
    stbi_image_free(data);
    return out;
}

TEST(DemoFrameTest, DemoLevelFrameMatchesTheReferencePicture) {
    GlTestContext context(demo::kWidth, demo::kHeight);
    ASSERT_TRUE(context.ok()) << context.error();
    demo::Scene scene;
    scene.drawFrame();
    EXPECT_EQ(scene.packets->currentBuffer().refusedPackets, 0u);
    scene.renderFrame();
    const std::vector<uint8_t> frame = scene.readFrame();

    const std::filesystem::path actual = binaryDir() / "tests/demo_frame_actual.png";
    ASSERT_TRUE(writePng(actual, frame));
    if (std::getenv("KORUM_UPDATE_REFERENCE")) {
        ASSERT_TRUE(writePng(referencePath(), frame));
        GTEST_SKIP() << "reference written to " << referencePath();
    }
    const std::vector<uint8_t> reference = readPng(referencePath());
    ASSERT_EQ(reference.size(), frame.size()) << "no 320x240 reference at " << referencePath();

    // The emulation draws in 15-bit colour; the only freedom it has is the
    // rasteriser's rounding at some polygon edges: a few pixels may differ
    // by one 5-bit step in a channel, none by more.
    size_t nearlyEqual = 0, different = 0;
    for (size_t i = 0; i < frame.size(); i += 3) {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(frame[i + c]) - int(reference[i + c])));
        if (worst > 8)
            ++different;
        else if (worst > 0)
            ++nearlyEqual;
    }
    EXPECT_EQ(different, 0u) << "see " << actual;
    EXPECT_LE(nearlyEqual, size_t(demo::kWidth * demo::kHeight / 200)) << "see " << actual;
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
