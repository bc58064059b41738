// Video-memory operations and the frame cycle: fills, copies, uploads, the
// buffer flip and the draw environment of each buffer.
#include "PsxGpuFixture.h"

#include <stdexcept>
#include <string>

using namespace gputest;

namespace {

using PsxGpuFrame = PsxGpuFixture;

// Builds count pixels whose red channel counts up from start and wraps at 32, while green stays 1
// and blue 2. Neighbouring pixels therefore differ, so a shifted or lost pixel shows; ramp(64)
// wraps red after 31.
std::vector<uint16_t> ramp(int count, int start = 1) {
    std::vector<uint16_t> out;
    for (int i = 0; i < count; ++i) out.push_back(px((start + i) % 32, 1, 2));
    return out;
}

}  // namespace

TEST_F(PsxGpuFrame, FillWritesItsBlockWhateverTheDrawAreaAndOffset) {
    frameInVram({environment(100, 100, 200, 200, 50, 50), {0x02000000 | rgb(0xFF, 0x87, 0x0F), xy(0, 0), xy(16, 8)}});
    EXPECT_EQ(at(0, 0), px(31, 16, 1));
    EXPECT_EQ(at(15, 7), px(31, 16, 1));
    EXPECT_EQ(at(16, 7), 0);
    EXPECT_EQ(at(15, 8), 0);
}

// The first fill covers all of video memory with grey 8,8,8, which reads as 1,1,1. The fills of
// negative width or height must leave that grey as it is.
TEST_F(PsxGpuFrame, FillsAreClippedToVideoMemoryAndNegativeSizesFillNothing) {
    frameInVram({{0x02000000 | rgb(8, 8, 8), xy(0, 0), xy(1024, 512)},
                 {0x02000000 | kRed, xy(1016, 508), xy(16, 16)},
                 {0x02000000 | rgb(0, 0xF8, 0), xy(0, 0), xy(-4, 16)},
                 {0x02000000 | rgb(0, 0xF8, 0), xy(0, 0), xy(16, -1)}});
    // Only the 8x4 part of the 16x16 fill at 1016,508 lies inside 1024x512, which is 32 pixels.
    EXPECT_EQ(read(gpu.bufferIndex, 1016, 508, 8, 4), std::vector<uint16_t>(32, kRed5));
    EXPECT_EQ(at(1015, 511), px(1, 1, 1));
    // The draw area stays untouched by the fills of negative size.
    EXPECT_EQ(read(gpu.bufferIndex, 0, 0, 64, 64), std::vector<uint16_t>(64 * 64, px(1, 1, 1)));
}

// The 4x3 block ends exactly at x 1023 and y 511, so it still fits. Both memories must receive it.
TEST_F(PsxGpuFrame, UploadsLandInBothVideoMemories) {
    const std::vector<uint16_t> block = ramp(12);
    ASSERT_TRUE(upload(block, 1020, 509, 4, 3));
    EXPECT_EQ(read(0, 1020, 509, 4, 3), block);
    EXPECT_EQ(read(1, 1020, 509, 4, 3), block);
}

TEST_F(PsxGpuFrame, UploadsOutsideVideoMemoryOrPastTheBufferWriteNothing) {
    const std::vector<uint16_t> block = ramp(64);
    const struct {
        int x, y, width, height;
        size_t pixels;
    } cases[] = {
        {1020, 0, 8, 1, 8}, {0, 510, 1, 4, 4}, {-1, 0, 2, 1, 2}, {0, -1, 1, 2, 2},
        {0, 0, 0, 1, 0},    {0, 0, 4, -1, 4},  {0, 0, 8, 8, 63},
    };
    for (const auto& c : cases) {
        const std::vector<uint16_t> pixels(block.begin(), block.begin() + long(c.pixels));
        EXPECT_FALSE(upload(pixels, c.x, c.y, c.width, c.height)) << c.x << "," << c.y << " " << c.width << "x" << c.height;
    }
    // No partial write either: the areas these failed blocks would have touched stay 0 in both
    // memories.
    for (int index : {0, 1}) {
        EXPECT_EQ(read(index, 1016, 0, 8, 1), std::vector<uint16_t>(8, 0));
        EXPECT_EQ(read(index, 0, 0, 8, 8), std::vector<uint16_t>(64, 0));
    }
}

TEST_F(PsxGpuFrame, AColourTableUploadedBeforeAFrameIsSampledInThatFrameWithEitherBuffer) {
    // The texel 0x3210 holds four 4-bit indices, lowest nibble first, 0 to 3. The 4x1 sprite
    // therefore reads table entries 0..3 back in order.
    ASSERT_TRUE(upload({uint16_t(0x3210)}, 192, 0, 1, 1));
    for (int frameNumber = 0; frameNumber < 2; ++frameNumber) {
        // endFrame flips the buffer first, so the two passes draw with different buffer indices.
        // Each pass must see the table uploaded just before it.
        gpu.endFrame();
        // The loader uploads during the game's update, between flip and draw.
        const std::vector<uint16_t> table = {0, px(1 + frameNumber, 0, 0), px(0, 2 + frameNumber, 0),
                                             px(0, 0, 3 + frameNumber)};
        ASSERT_TRUE(upload(table, 0, 500, 4, 1));
        frameInVram({{drawMode(page(192, 0, 0))}, {0x65000000, xy(0, 20), uv(0, 0, clut(0, 500)), xy(4, 1)}});
        EXPECT_EQ(row(0, 20, 4), (std::vector<uint16_t>{0, table[1], table[2], table[3]})) << gpu.bufferIndex;
    }
}

// The block is cleared, drawn red and copied to 600,300 within one frame. The copy must reach the
// sampling memory as well as the draw target.
TEST_F(PsxGpuFrame, ACopyLeavesBothVideoMemoriesWithTheBlockDrawnThisFrame) {
    frameInVram({{0x02000000, xy(0, 0), xy(64, 64)},
                 {0x60000000 | kRed, xy(0, 0), xy(8, 8)},
                 {0x80000000, xy(0, 0), xy(600, 300), xy(8, 8)}});
    for (int index : {0, 1}) EXPECT_EQ(read(index, 600, 300, 8, 8), std::vector<uint16_t>(64, kRed5)) << index;
}

TEST_F(PsxGpuFrame, AnOverlappingCopyMovesTheOriginalBlock) {
    const std::vector<uint16_t> block = ramp(8);
    ASSERT_TRUE(upload(block, 100, 10, 8, 1));
    // Copying 100..107 two pixels right must read the whole source before it writes. Then x 100
    // and 101 keep block[0..1] and 102..109 receive the original eight, not a repeat of the first
    // two.
    frameInVram({{0x80000000, xy(100, 10), xy(102, 10), xy(8, 1)}});
    std::vector<uint16_t> expected{block[0], block[1]};
    expected.insert(expected.end(), block.begin(), block.end());
    for (int index : {0, 1}) EXPECT_EQ(read(index, 100, 10, 10, 1), expected) << index;
}

TEST_F(PsxGpuFrame, ACopyIsClippedToVideoMemory) {
    ASSERT_TRUE(upload(ramp(8), 1016, 0, 8, 1));
    // From x 1016 only 8 of the 100 columns exist, so row 40 gets the ramp and its ninth pixel
    // stays 0.
    frameInVram({{0x80000000, xy(1016, 0), xy(0, 40), xy(100, 1)}, {0x80000000, xy(0, 0), xy(0, 50), xy(-8, 1)}});
    for (int index : {0, 1}) {
        EXPECT_EQ(read(index, 0, 40, 9, 1), (std::vector<uint16_t>{ramp(8)[0], ramp(8)[1], ramp(8)[2], ramp(8)[3],
                                                                    ramp(8)[4], ramp(8)[5], ramp(8)[6], ramp(8)[7], 0}));
    }
}

TEST_F(PsxGpuFrame, EachBufferDrawsIntoItsOwnDisplayAreaAndTheFlipCopiesIt) {
    auto drawFrame = [&](uint32_t colour) {
        uint32_t env[3], clear[3];
        gpu.buildDrawEnvironment(env);
        gpu.buildClearCommand(clear, colour);
        // A sprite straddling the top of the display area is cut at its edge.
        frame({{env[0], env[1], env[2]}, {clear[0], clear[1], clear[2]}, {0x60000000 | kRed, xy(0, -2), xy(4, 4)}});
    };

    // The reads show that buffer 1's display area is x 0..319 and y 16..255, while buffer 0's
    // starts at y 256.
    gpu.endFrame();
    ASSERT_EQ(gpu.bufferIndex, 1);
    drawFrame(rgb(0, 0, 0xF8));
    // The 4-row sprite from y -2 keeps rows 0 and 1, which are y 16 and 17. y 18 is the blue
    // clear.
    EXPECT_EQ(read(1, 0, 16, 1, 3), (std::vector<uint16_t>{kRed5, kRed5, px(0, 0, 31)}));
    EXPECT_EQ(read(1, 0, 15, 1, 1)[0], 0);
    EXPECT_EQ(read(1, 319, 255, 1, 1)[0], px(0, 0, 31));
    EXPECT_EQ(read(1, 320, 255, 1, 1)[0], 0);
    EXPECT_EQ(read(0, 0, 16, 1, 1)[0], 0);  // the sampling copy is not drawn into

    // The flip to buffer 0 copies buffer 1's memory over, so rows 16..18 now match in both.
    gpu.endFrame();
    ASSERT_EQ(gpu.bufferIndex, 0);
    EXPECT_EQ(read(0, 0, 16, 1, 3), read(1, 0, 16, 1, 3));
    drawFrame(rgb(0, 0xF8, 0));
    EXPECT_EQ(read(0, 0, 256, 1, 3), (std::vector<uint16_t>{kRed5, kRed5, px(0, 31, 0)}));
    EXPECT_EQ(read(0, 0, 255, 1, 1)[0], px(0, 0, 31));  // last frame's picture, below this one's
    EXPECT_EQ(read(1, 0, 256, 1, 1)[0], 0);
}

TEST_F(PsxGpuFrame, WithoutAnEnvironmentAFrameDrawsIntoItsDisplayArea) {
    for (int index : {1, 0}) {
        gpu.bufferIndex = index;
        // The sprite from -2,238 is cut to x 0..319 and to rows 238 and 239, the last of a 240-row
        // area shifted down by top.
        frame({{0x60000000 | kRed, xy(-2, 238), xy(400, 10)}});
        const int top = index == 1 ? 16 : 256;
        EXPECT_EQ(read(index, 0, top + 238, 1, 2), (std::vector<uint16_t>{kRed5, kRed5}));
        EXPECT_EQ(read(index, 0, top + 240, 1, 1)[0], 0);
        EXPECT_EQ(read(index, 319, top + 239, 2, 1), (std::vector<uint16_t>{kRed5, 0}));
    }
}

TEST_F(PsxGpuFrame, SyncAfterDrawMakesADrawVisibleToLaterSamplingInTheSameFrame) {
    for (bool sync : {false, true}) {
        // A fresh place each time: the flip has copied the last frame's one.
        const int x = sync ? 504 : 500;
        gpu.syncAfterDraw = sync;
        frameInVram({{0x02000000, xy(x, 0), xy(4, 4)},
                     {0x02000000, xy(0, 30), xy(4, 4)},
                     {0xE6000001},
                     {0x68000000 | kRed, xy(x, 0)},
                     {0xE6000000},
                     {drawMode(page(448, 0, 2))},
                     {0x6D000000, xy(0, 30), uv(x - 448, 0)}});
        // Without syncing, the dot drawn earlier in the frame is not yet visible to the later
        // sampling, so the pixel stays 0.
        EXPECT_EQ(at(0, 30), sync ? px(31, 0, 0, 1) : 0) << sync;
        gpu.endFrame();
    }
    gpu.syncAfterDraw = false;
}

TEST_F(PsxGpuFrame, SyncAfterDrawShowsWhatWasDrawnToPagesAndColourTablesWhereverTheyWrap) {
    // One pixel drawn red this frame, then read back at once through a
    // sprite's texture: straight from a direct page, or as the colour-table
    // entry the texel at (u, 4) of a 4-bit or 8-bit page at (640, 256)
    // indexes. Page column 15 and a table at x 1008 run past x 1023 onto x 0.
    gpu.syncAfterDraw = true;
    const struct {
        const char* what;
        uint16_t mode;
        uint16_t table;
        uint16_t texel;  // at (640, 260)
        int u;
        int drawnX, drawnY;
    } cases[] = {
        {"direct page", page(448, 0, 2), 0, 0, 22, 470, 4},
        {"direct page round the edge", page(960, 0, 2), 0, 0, 100, 36, 4},
        {"colour table of a 4-bit page", page(640, 256, 0), clut(704, 300), 0x0003, 0, 707, 300},
        {"colour table round the edge", page(640, 256, 1), clut(1008, 310), 0x0014, 0, 4, 310},
    };
    for (const auto& c : cases) {
        // The texel lies at row v 4 of the page at y 256. Worked cases: direct u 100 from x 960
        // reaches 1060 and wraps to 36. Texel 0x0003 is entry 3 of the table at 704, so 707. 8-bit
        // texel 0x0014 is entry 20 of the table at 1008, so 1028, which wraps to 4.
        ASSERT_TRUE(upload({c.texel}, 640, 260, 1, 1));
        // A grey 16-pixel run, aligned down to a multiple of 16, lies under the dot, so the dot
        // overwrites a known value. The 4x4 block at 0,30 is cleared first.
        frameInVram({{0x02000000, xy(0, 30), xy(4, 4)},
                     {0x02000000 | rgb(8, 8, 8), xy(c.drawnX & ~15, c.drawnY), xy(16, 1)},
                     {0x68000000 | kRed, xy(c.drawnX, c.drawnY)},
                     {drawMode(c.mode)},
                     {0x6D000000, xy(0, 30), uv(c.u, 4, c.table)}});
        EXPECT_EQ(at(0, 30), kRed5) << c.what;
        gpu.endFrame();
    }
    gpu.syncAfterDraw = false;
}

TEST_F(PsxGpuFrame, SyncAfterDrawKeepsPrimitivesThatSampleNothingDrawnInFewDrawCalls) {
    // Opaque and semi-transparent primitives in turn, textured from a page
    // nothing draws to: the same picture with and without syncing, and the
    // draws still gathered.
    ASSERT_TRUE(upload({px(4, 4, 4, 1), px(9, 9, 9)}, 64, 0, 2, 1));
    std::vector<std::vector<uint32_t>> packets{{0x02000000 | rgb(80, 80, 80), xy(0, 0), xy(64, 8)},
                                               {drawMode(page(64, 0, 2, 1))}};
    // Sixteen pairs alternate an opaque rectangle and a 2x2 sprite from the page at 64,0, and each
    // pair overlaps the one before it.
    for (int i = 0; i < 16; ++i) {
        packets.push_back({0x60000000 | rgb(uint32_t(8 * i), 16, 24), xy(i * 2, 0), xy(3, 2)});
        packets.push_back({0x67000000, xy(i * 2 + 1, 1), uv(0, 0), xy(2, 2)});
    }
    std::vector<uint16_t> pictures[2];
    int drawCalls[2] = {};
    for (bool sync : {false, true}) {
        gpu.syncAfterDraw = sync;
        frameInVram(packets);
        pictures[sync] = read(gpu.bufferIndex, 0, 0, 40, 4);
        drawCalls[sync] = gpu.drawCallsLastFrame();
    }
    gpu.syncAfterDraw = false;
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(drawCalls[1], drawCalls[0]);
    // The page is never drawn to, so syncing adds no split of its own. Both runs stay within two
    // draw calls.
    EXPECT_LE(drawCalls[1], 2);
}

TEST_F(PsxGpuFrame, EndFrameRelinksRegisteredTablesAndEmptiesTheList) {
    std::vector<Fragment> table(4097);
    // Relinking makes each entry point to the one before it, as the check on table[11] shows. The
    // walk starts at table[4096].
    relinkOrderingTable(table.data(), 4096);
    Fragment* packet = arena.add({0x68000000 | kRed, xy(0, 0)});
    packet->next = table[11].next;
    table[11].next = packet;
    gpu.chain(&table[4096]);
    gpu.tablesToClear.push_back({&table[0], 4096});
    gpu.renderFrame();
    // Only the inserted packet counts, because the table entries carry no words.
    EXPECT_EQ(gpu.primitiveIndex, 1);
    const int index = gpu.bufferIndex;
    gpu.endFrame();
    // endFrame relinks each registered table, which drops the packet from entry 11, and then
    // clears the registration.
    EXPECT_EQ(table[11].next, &table[10]);
    EXPECT_TRUE(gpu.tablesToClear.empty());
    EXPECT_EQ(gpu.head, nullptr);
    EXPECT_EQ(gpu.tail, nullptr);
    EXPECT_EQ(gpu.bufferIndex, 1 - index);
    gpu.endFrame();
    EXPECT_EQ(gpu.bufferIndex, index);
}

TEST_F(PsxGpuFrame, LinkOnlyFragmentsAreSkippedAndAnEmptyFrameStillCounts) {
    const int frames = gpu.frameCounter;
    frame({});
    EXPECT_EQ(gpu.frameCounter, frames + 1);
    std::vector<std::vector<uint32_t>> packets{{0xE6000000}};
    for (int i = 0; i < 10; ++i) packets.push_back({});
    packets.push_back({0xE6000000});
    frame(packets);
    // The ten empty fragments are only links. Only the two 0xE6 packets count.
    EXPECT_EQ(gpu.primitiveIndex, 2);
    EXPECT_EQ(gpu.frameCounter, frames + 2);
}

TEST_F(PsxGpuFrame, AnUnknownCommandEndsTheFrameWithAnError) {
    const int frames = gpu.frameCounter;
    gpu.chain(arena.add({0x01000000}));
    EXPECT_THROW(gpu.renderFrame(), std::runtime_error);
    // A frame that throws is not counted.
    EXPECT_EQ(gpu.frameCounter, frames);
}

TEST_F(PsxGpuFrame, AListLoopedAfterChainingDoesNotHangTheFrame) {
    Fragment* a = arena.linkOnly();
    Fragment* b = arena.linkOnly();
    gpu.chain(a);
    gpu.chain(b);
    b->next = a;  // a writer relinked a packet it had already handed over
    testing::internal::CaptureStdout();
    gpu.renderFrame();
    // renderFrame stops after a length limit and prints this error instead of walking the loop
    // forever.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[ERROR] GPU packet list longer than"), std::string::npos);
    // Ends the list again so that nothing else walks the loop.
    b->next = nullptr;
}
