// What each drawing command leaves in video memory, pixel by pixel.
#include "PsxGpuFixture.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace gputest;

namespace {

class PsxGpuDraw : public PsxGpuFixture {
protected:
    // Draws frame `f`: one-pixel sprites in colours of the frame's own, so a
    // batch drawn from a stale or misplaced stretch of the vertex buffer
    // shows. Returns how many pixels of the 400x250 block are wrong.
    int wrongPixelsOfSpriteFrame(int f, int sprites) {
        auto colourOf = [f](int i) {
            return rgb(uint32_t(8 * (1 + (i + 7 * f) % 31)), uint32_t(8 * (i / 31 % 32)), uint32_t(8 * (2 + f % 30)));
        };
        std::vector<std::vector<uint32_t>> packets{{0x02000000, xy(0, 0), xy(400, 250)}};
        for (int i = 0; i < sprites; ++i) packets.push_back({0x68000000 | colourOf(i), xy(i % 400, i / 400)});
        frameInVram(packets);
        const std::vector<uint16_t> pixels = read(gpu.bufferIndex, 0, 0, 400, 250);
        int wrong = 0;
        for (int i = 0; i < 400 * 250; ++i) {
            const uint32_t c = i < sprites ? colourOf(i) : 0;
            wrong += pixels[size_t(i)] != px(int(c & 0xFF) >> 3, int((c >> 8) & 0xFF) >> 3, int(c >> 16) >> 3);
        }
        return wrong;
    }
};

struct Probe {
    int x, y;
    uint16_t expected;
};

}  // namespace

TEST_F(PsxGpuDraw, EachCommandKindCoversExactlyItsPixels) {
    const uint16_t bg = px(1, 2, 3);
    const struct Case {
        std::string name;
        std::vector<std::vector<uint32_t>> packets;
        std::vector<Probe> probes;
    } cases[] = {
        {"flat triangle",
         {{0x20000000 | kRed, xy(10, 10), xy(20, 10), xy(10, 20)}},
         {{10, 10, kRed5}, {18, 10, kRed5}, {10, 18, kRed5}, {20, 10, bg}, {18, 18, bg}, {9, 10, bg}}},
        {"flat quad",
         {{0x28000000 | kRed, xy(40, 40), xy(50, 40), xy(40, 50), xy(50, 50)}},
         {{40, 40, kRed5}, {49, 49, kRed5}, {49, 40, kRed5}, {50, 49, bg}, {49, 50, bg}, {39, 45, bg}}},
        {"sized rectangle",
         {{0x60000000 | kRed, xy(10, 20), xy(4, 3)}},
         {{10, 20, kRed5}, {13, 22, kRed5}, {14, 22, bg}, {13, 23, bg}, {9, 20, bg}, {10, 19, bg}}},
        {"1x1 rectangle", {{0x68000000 | kRed, xy(30, 30)}}, {{30, 30, kRed5}, {31, 30, bg}, {30, 31, bg}}},
        {"8x8 rectangle", {{0x70000000 | kRed, xy(30, 30)}}, {{37, 37, kRed5}, {38, 37, bg}, {37, 38, bg}}},
        {"16x16 rectangle", {{0x78000000 | kRed, xy(30, 30)}}, {{45, 45, kRed5}, {46, 45, bg}, {45, 46, bg}}},
        {"leftward line",
         {{0x40000000 | kRed, xy(10, 5), xy(3, 5)}},
         {{3, 5, kRed5}, {10, 5, kRed5}, {2, 5, bg}, {11, 5, bg}, {5, 6, bg}, {5, 4, bg}}},
        {"upward line",
         {{0x40000000 | kRed, xy(7, 9), xy(7, 2)}},
         {{7, 2, kRed5}, {7, 9, kRed5}, {7, 1, bg}, {7, 10, bg}, {8, 5, bg}}},
        {"point", {{0x40000000 | kRed, xy(60, 60), xy(60, 60)}}, {{60, 60, kRed5}, {61, 60, bg}, {60, 61, bg}}},
        {"drawing offset",
         {environment(0, 0, 1023, 511, 100, 7), {0x68000000 | kRed, xy(1, 2)}},
         {{101, 9, kRed5}, {1, 2, bg}}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<uint32_t>> packets{{0x02000000 | rgb(8, 16, 24), xy(0, 0), xy(128, 128)}};
        packets.insert(packets.end(), c.packets.begin(), c.packets.end());
        frameInVram(packets);
        for (const Probe& p : c.probes)
            EXPECT_EQ(at(p.x, p.y), p.expected) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(PsxGpuDraw, FlatColoursAreTruncatedToFifteenBits) {
    frameInVram({{0x68000000 | rgb(0xFF, 0x87, 0x07), xy(0, 0)}});
    EXPECT_EQ(at(0, 0), px(31, 16, 0));
}

TEST_F(PsxGpuDraw, GouraudShadingInterpolatesEveryPixel) {
    // Red rises from 0 at x 0 to 248 at x 32: 7.75 per pixel, sampled at
    // pixel centres.
    frameInVram({{0x38000000, xy(0, 0), kRed, xy(32, 0), 0, xy(0, 1), kRed, xy(32, 1)}});
    const std::vector<uint16_t> pixels = row(0, 0, 32);
    for (int x = 0; x < 32; ++x) {
        const int red8 = int(7.75 * (x + 0.5) + 0.5);
        EXPECT_EQ(pixels[size_t(x)], px(red8 >> 3, 0, 0)) << x;
    }
}

TEST_F(PsxGpuDraw, DitheringFollowsTheConsolesFourByFourPattern) {
    static const int kPattern[4][4] = {{-4, 0, -3, 1}, {2, -2, 3, -1}, {-3, 1, -4, 0}, {3, -1, 2, -2}};
    const uint32_t grey = rgb(0x42, 0x42, 0x42);
    frameInVram({{0xE1000200},
                 {0x28000000 | grey, xy(4, 8), xy(12, 8), xy(4, 16), xy(12, 16)},
                 // Rectangles are never dithered.
                 {0x60000000 | grey, xy(20, 8), xy(8, 8)}});
    for (int y = 8; y < 16; ++y) {
        for (int x = 4; x < 12; ++x) {
            const int c = (0x42 + kPattern[y & 3][x & 3]) >> 3;
            EXPECT_EQ(at(x, y), px(c, c, c)) << x << "," << y;
        }
        EXPECT_EQ(at(20 + (y & 3), y), px(8, 8, 8));
    }
}

TEST_F(PsxGpuDraw, DitheringOfTexturedPolygonsAppliesToTheModulatedColour) {
    static const int kPattern[4][4] = {{-4, 0, -3, 1}, {2, -2, 3, -1}, {-3, 1, -4, 0}, {3, -1, 2, -2}};
    const uint16_t texel = px(10, 20, 30);
    ASSERT_TRUE(upload(std::vector<uint16_t>(64, texel), 64, 0, 8, 8));
    const uint16_t pageWord = page(64, 0, 2);
    frameInVram({{drawMode(uint16_t(pageWord | 0x200))},
                 {0x2C808080, xy(0, 100), uv(0, 0), xy(8, 100), uv(8, 0, pageWord), xy(0, 108), uv(0, 8),
                  xy(8, 108), uv(8, 8)},
                 // Sprites from the same dithered page are not dithered.
                 {0x65808080, xy(20, 100), uv(0, 0), xy(8, 8)}});
    for (int y = 100; y < 108; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The texel times 0x80 / 0x80 in 8 bits per channel, then dithered.
            auto channel = [&](int c5) { return std::clamp(c5 * 8 + kPattern[y & 3][x & 3], 0, 255) >> 3; };
            EXPECT_EQ(at(x, y), px(channel(10), channel(20), channel(30))) << x << "," << y;
        }
        EXPECT_EQ(at(20 + (y & 3), y), texel);
    }
}

TEST_F(PsxGpuDraw, OnlyTheAllZeroTexelIsTransparent) {
    // Black with its semi-transparency bit is drawn, and carries the bit.
    ASSERT_TRUE(upload({0, px(0, 0, 0, 1), px(1, 0, 0)}, 64, 0, 3, 1));
    frameInVram({{0x02000000 | rgb(40, 40, 40), xy(0, 90), xy(8, 1)},
                 {drawMode(page(64, 0, 2))},
                 {0x65000000, xy(0, 90), uv(0, 0), xy(3, 1)}});
    EXPECT_EQ(row(0, 90, 3), (std::vector<uint16_t>{px(5, 5, 5), px(0, 0, 0, 1), px(1, 0, 0)}));
}

TEST_F(PsxGpuDraw, DirectColourTexelsAreModulatedWithNeutralAt0x80) {
    const std::vector<uint16_t> texels{px(31, 0, 0), px(0, 16, 0), px(10, 20, 30, 1), 0};
    ASSERT_TRUE(upload(texels, 64, 0, 4, 1));
    const uint16_t bg = px(3, 3, 3);
    const struct {
        uint32_t colour;
        std::vector<uint16_t> expected;
    } cases[] = {
        {0x808080, {px(31, 0, 0), px(0, 16, 0), px(10, 20, 30, 1), bg}},
        {0x404040, {px(15, 0, 0), px(0, 8, 0), px(5, 10, 15, 1), bg}},
        {0xFFFFFF, {px(31, 0, 0), px(0, 31, 0), px(19, 31, 31, 1), bg}},
        {0x80FF40, {px(15, 0, 0), px(0, 31, 0), px(5, 31, 30, 1), bg}},
    };
    for (const auto& c : cases) {
        frameInVram({{0x02000000 | rgb(24, 24, 24), xy(0, 100), xy(16, 16)},
                     {drawMode(page(64, 0, 2))},
                     {0x64000000 | c.colour, xy(0, 100), uv(0, 0), xy(4, 1)}});
        EXPECT_EQ(row(0, 100, 4), c.expected) << std::hex << c.colour;
    }
}

TEST_F(PsxGpuDraw, RawTexturedSpritesIgnoreTheirColour) {
    ASSERT_TRUE(upload({px(7, 8, 9)}, 64, 0, 1, 1));
    frameInVram({{drawMode(page(64, 0, 2))}, {0x6D123456, xy(5, 5), uv(0, 0)}});
    EXPECT_EQ(at(5, 5), px(7, 8, 9));
}

TEST_F(PsxGpuDraw, EightBitTexelsGoThroughTheColourTable) {
    std::vector<uint16_t> table(256, 0);
    table[1] = px(31, 0, 0);
    table[2] = px(0, 31, 0);
    table[200] = px(0, 0, 31, 1);
    ASSERT_TRUE(upload(table, 0, 480, 256, 1));
    // Two 8-bit texels per video-memory word, the first in the low byte.
    ASSERT_TRUE(upload({uint16_t(1 | (2 << 8)), uint16_t(200 | (0 << 8))}, 128, 0, 2, 1));
    frameInVram({{drawMode(page(128, 0, 1))},
                 {0x02000000, xy(0, 50), xy(8, 1)},
                 {0x65000000, xy(0, 50), uv(0, 0, clut(0, 480)), xy(4, 1)}});
    EXPECT_EQ(row(0, 50, 4), (std::vector<uint16_t>{px(31, 0, 0), px(0, 31, 0), px(0, 0, 31, 1), 0}));
}

TEST_F(PsxGpuDraw, FourBitTexelsGoThroughTheColourTable) {
    std::vector<uint16_t> table(16);
    for (int i = 1; i < 16; ++i) table[size_t(i)] = px(i, 2 * i, 31 - i);
    ASSERT_TRUE(upload(table, 16, 481, 16, 1));
    // Four 4-bit texels per word, the first in the lowest nibble.
    ASSERT_TRUE(upload({uint16_t(0x4321), uint16_t(0x0F05)}, 192, 0, 2, 1));
    frameInVram({{drawMode(page(192, 0, 0))},
                 {0x02000000 | rgb(8, 8, 8), xy(0, 60), xy(8, 1)},
                 {0x65000000, xy(0, 60), uv(0, 0, clut(16, 481)), xy(8, 1)}});
    EXPECT_EQ(row(0, 60, 8), (std::vector<uint16_t>{table[1], table[2], table[3], table[4], table[5], px(1, 1, 1),
                                                    table[15], px(1, 1, 1)}));
}

TEST_F(PsxGpuDraw, TexturedPolygonsSampleTheirOwnPageAndKeepIt) {
    std::vector<uint16_t> texels(16);
    for (int i = 0; i < 16; ++i) texels[size_t(i)] = px(i + 1, 0, 0);
    ASSERT_TRUE(upload(texels, 320, 256, 16, 1));
    const uint16_t pageWord = page(320, 256, 2);
    frameInVram({{0x2C808080, xy(0, 70), uv(0, 0), xy(16, 70), uv(16, 0, pageWord), xy(0, 71), uv(0, 1),
                  xy(16, 71), uv(16, 1)},
                 // A following sprite takes the page the polygon left in the draw mode.
                 {0x65000000, xy(0, 72), uv(4, 0), xy(4, 1)}});
    EXPECT_EQ(row(0, 70, 16), texels);
    EXPECT_EQ(row(0, 72, 4), (std::vector<uint16_t>(texels.begin() + 4, texels.begin() + 8)));
}

TEST_F(PsxGpuDraw, TextureWindowRepeatsPartOfThePage) {
    std::vector<uint16_t> texels(16);
    for (int i = 0; i < 16; ++i) texels[size_t(i)] = px(i + 1, 1, 1);
    ASSERT_TRUE(upload(texels, 64, 0, 16, 1));
    // Mask 1 (8 texels), offset 1: u' = (u AND NOT 8) OR 8.
    frameInVram({{drawMode(page(64, 0, 2))},
                 {0xE2000000u | (1u << 10) | 1u},
                 {0x65000000, xy(0, 80), uv(0, 0), xy(16, 1)},
                 {0xE2000000},
                 {0x65000000, xy(0, 81), uv(0, 0), xy(16, 1)}});
    std::vector<uint16_t> windowed;
    for (int u = 0; u < 16; ++u) windowed.push_back(texels[size_t(u | 8)]);
    EXPECT_EQ(row(0, 80, 16), windowed);
    EXPECT_EQ(row(0, 81, 16), texels);
}

TEST_F(PsxGpuDraw, DrawingIsClippedToTheDrawArea) {
    frameInVram({{0x02000000, xy(0, 0), xy(64, 64)},
                 environment(10, 10, 19, 19, 0, 0),
                 {0x60000000 | kRed, xy(0, 0), xy(40, 40)},
                 // A new top-left corner alone keeps the bottom-right one.
                 {0xE3000000u | (30u << 10) | 30u},
                 {0x60000000 | rgb(0, 0xF8, 0), xy(25, 25), xy(20, 20)}});
    EXPECT_EQ(at(10, 10), kRed5);
    EXPECT_EQ(at(19, 19), kRed5);
    EXPECT_EQ(at(9, 10), 0);
    EXPECT_EQ(at(20, 19), 0);
    EXPECT_EQ(at(19, 20), 0);
    EXPECT_EQ(at(30, 30), 0);  // below-right of the old corner: an empty area
    EXPECT_EQ(at(25, 25), 0);
}

TEST_F(PsxGpuDraw, AFrameOfMoreGeometryThanOneBatchDrawsItAll) {
    // 100,000 one-pixel sprites: 600,000 vertices, ten batches' worth.
    auto colourOf = [](int i) { return rgb(uint32_t(8 * (1 + i % 31)), uint32_t(8 * (i / 31 % 32)), 0x80); };
    std::vector<std::vector<uint32_t>> packets{{0x02000000, xy(0, 0), xy(400, 250)}};
    for (int i = 0; i < 100000; ++i) packets.push_back({0x68000000 | colourOf(i), xy(i % 400, i / 400)});
    frameInVram(packets);
    const std::vector<uint16_t> pixels = read(gpu.bufferIndex, 0, 0, 400, 250);
    int wrong = 0;
    for (int i = 0; i < 100000; ++i) {
        const uint32_t c = colourOf(i);
        wrong += pixels[size_t(i)] != px(int(c & 0xFF) >> 3, int((c >> 8) & 0xFF) >> 3, 16);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(PsxGpuDraw, FramesLargerThanTheVertexBufferDrawEveryTriangleFrameAfterFrame) {
    // 100,000 sprites are 600,000 vertices, more than the ring holds at
    // first: the first frame laps it within itself, waiting on its own
    // draws, and the ring grows for the frames after it; the small frame
    // between two large ones leaves the ring part full when the next large
    // one starts.
    const int frames[] = {100000, 100000, 2000, 100000, 100000};
    ASSERT_LT(gpu.vertexStream().capacity(), 6 * frames[0]);
    int64_t ownWaitsOfTheFirstFrame = 0;
    for (int f = 0; f < int(std::size(frames)); ++f) {
        EXPECT_EQ(wrongPixelsOfSpriteFrame(f, frames[f]), 0) << "frame " << f << " of " << frames[f] << " sprites";
        if (f == 0) ownWaitsOfTheFirstFrame = gpu.vertexStream().waitsOnOwnFrame();
    }
    EXPECT_GE(gpu.vertexStream().laps(), 4);
    EXPECT_GT(ownWaitsOfTheFirstFrame, 0);
    EXPECT_EQ(gpu.vertexStream().waitsOnOwnFrame(), ownWaitsOfTheFirstFrame)
        << "a frame waited on its own draws in the grown ring";
    // The storage the GPU started with, and one growth: a software GL
    // zeroes every fresh storage, so taking it again and again would stall
    // a frame larger than the ones before it (a switch into a larger level)
    // for a hundred milliseconds.
    EXPECT_EQ(gpu.vertexStream().storageAllocations(), 2);
}

TEST_F(PsxGpuDraw, TheVertexRingGrowsOnlyForAFrameTakingMoreThanHalfOfIt) {
    // 15,000 sprites are 90,000 vertices, more than half the first ring;
    // 2,000 are 12,000. Each frame's wraps wait only on the frames before.
    const int ring = StreamedVertexBuffer::kInitialCapacity;
    const struct {
        int sprites;
        int capacityAfter;
    } frames[] = {{2000, ring},     {2000, ring},     {15000, 2 * ring}, {15000, 2 * ring},
                  {15000, 2 * ring}, {15000, 2 * ring}, {2000, 2 * ring}};
    ASSERT_GT(6 * 15000, ring / 2);
    ASSERT_EQ(gpu.vertexStream().capacity(), ring);
    for (int f = 0; f < int(std::size(frames)); ++f) {
        EXPECT_EQ(wrongPixelsOfSpriteFrame(f, frames[f].sprites), 0) << "frame " << f;
        EXPECT_EQ(gpu.vertexStream().capacity(), frames[f].capacityAfter) << "after frame " << f;
    }
    EXPECT_GE(gpu.vertexStream().laps(), 1);
    EXPECT_EQ(gpu.vertexStream().waitsOnOwnFrame(), 0);
    EXPECT_EQ(gpu.vertexStream().storageAllocations(), 2);
}

TEST_F(PsxGpuDraw, WithoutSubmittedDrawsPacketsAreStillDecodedButPaintNothing) {
    // A run that never reads its frames back hands no batch to GL; the
    // state packets still take effect and later frames draw as ever.
    gpu.submitsDraws = false;
    frameInVram({{0x02000000 | rgb(8, 16, 24), xy(0, 0), xy(64, 64)},
                 {0xE1000200},
                 {0x68000000 | kRed, xy(5, 5)},
                 {0x28000000 | kRed, xy(20, 20), xy(30, 20), xy(20, 30), xy(30, 30)}});
    EXPECT_EQ(at(5, 5), px(1, 2, 3)) << "the fill is not a batch: it still paints";
    EXPECT_EQ(at(25, 25), px(1, 2, 3));
    EXPECT_EQ(gpu.currentDrawMode() & 0x200, 0x200) << "the draw-mode packet was decoded";

    gpu.submitsDraws = true;
    frameInVram({{0xE1000000}, {0x68000000 | kRed, xy(5, 5)}});
    EXPECT_EQ(at(5, 5), kRed5);
}
