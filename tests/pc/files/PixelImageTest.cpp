#include <pc/files/PixelImage.h>

#include "GlTestContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <type_traits>

#include <malloc.h>

namespace {

// A binary PPM whose pixel i has red = base + i.
std::string writePpm(const std::filesystem::path& path, int w, int h, int base) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    for (int i = 0; i < w * h; ++i) out << char(base + i) << char(0) << char(0);
    return path.string();
}

uint8_t redOf(uint32_t packed) { return uint8_t(packed & 0xFF); }

#if !defined(KORUM_TESTS_UNDER_SANITIZERS)
// Bytes the allocator has handed out, large blocks (mapped apart) included.
size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
#endif

}  // namespace

TEST(PixelImage, CopyIntoTheTopLeftReplacesTheRightPixels) {
    const auto dir = makeTempDir("pixel-image");
    PixelImage dst(writePpm(dir / "dst.ppm", 4, 4, 0));
    PixelImage src(writePpm(dir / "src.ppm", 2, 2, 100));
    ASSERT_EQ(dst.width, 4);
    ASSERT_EQ(dst.channels, 4);
    dst.copyFrom(0, 0, src);
    std::vector<int> reds;
    for (uint32_t p : dst.packedPixels) reds.push_back(redOf(p));
    EXPECT_EQ(reds, (std::vector<int>{100, 101, 2, 3, 102, 103, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    EXPECT_EQ(dst.pixels[4 * 4], 102);  // the byte copy follows the packed one
}

TEST(PixelImage, OutOfBoundsCopyThrowsAndFailedLoadsDoNothing) {
    const auto dir = makeTempDir("pixel-image-bounds");
    PixelImage dst(writePpm(dir / "dst.ppm", 4, 4, 0));
    PixelImage src(writePpm(dir / "src.ppm", 2, 2, 100));
    EXPECT_THROW(dst.copyFrom(3, 0, src), std::out_of_range);
    EXPECT_THROW(dst.copyFrom(-1, 0, src), std::out_of_range);

    PixelImage missing((dir / "missing.png").string());
    EXPECT_EQ(missing.width, 0);
    EXPECT_EQ(missing.pixels, nullptr);
    dst.copyFrom(0, 0, missing);
    missing.copyFrom(0, 0, src);
    EXPECT_EQ(redOf(dst.packedPixels[0]), 0);
}

TEST(PixelImage, HdrImageLoadsAsFloats) {
    const auto dir = makeTempDir("pixel-image-hdr");
    const auto path = dir / "one.hdr";
    {
        std::ofstream out(path, std::ios::binary);
        out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n";
        out << char(128) << char(64) << char(0) << char(129);
    }
    PixelImage image(path.string());
    EXPECT_TRUE(image.isHdr);
    ASSERT_NE(image.hdrPixels, nullptr);
    EXPECT_TRUE(image.packedPixels.empty());
    EXPECT_FLOAT_EQ(image.hdrPixels[0], 1.0f);
}

// The pixels belong to stb_image's allocator: a copy of the image would free
// them a second time.
static_assert(!std::is_copy_constructible_v<PixelImage>);
static_assert(!std::is_copy_assignable_v<PixelImage>);

// An HDR image has no packed pixels, yet its float pixels are released with
// it. Not under the sanitizers: the heap counters are the sanitizer's own
// there (and its leak check sees the same).
#if !defined(KORUM_TESTS_UNDER_SANITIZERS)
TEST(PixelImage, HdrImagesReleaseTheirPixels) {
    const auto dir = makeTempDir("pixel-image-hdr-release");
    const auto path = dir / "wide.hdr";
    constexpr int kWidth = 256, kHeight = 256;  // 1 MiB of float pixels per image
    {
        std::ofstream out(path, std::ios::binary);
        out << "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y " << kHeight << " +X " << kWidth << "\n";
        // Flat scanlines: a line not starting with the bytes 2, 2 is not run-length coded.
        for (int i = 0; i < kWidth * kHeight; ++i) out << char(128) << char(64) << char(32) << char(129);
    }
    const size_t before = heapInUse();
    for (int i = 0; i < 16; ++i) {
        PixelImage image(path.string());
        ASSERT_NE(image.hdrPixels, nullptr);
    }
    EXPECT_LT(heapInUse(), before + size_t(kWidth) * kHeight * 4 * sizeof(float));
}
#endif
