/*
 * Tests the VramRect helpers. clipToVram cuts a block, or a copy, to the 1024x512 video memory.
 * overlaps tells whether two blocks share a pixel. boundingUnion joins two blocks into their
 * bounding box. Every case is a table row checked in a loop.
 */
#include <pc/gpu/VramRect.h>

#include <gtest/gtest.h>

// An empty or inverted size gives an empty block. So does a block that lies wholly off the memory.
// A size of 0x7FFF clips to the whole memory without overflowing. The block at 1000,500 keeps
// 1024-1000=24 columns and 512-500=12 rows.
TEST(VramRect, BlocksAreClippedToVideoMemory) {
    const struct {
        VramRect in, out;
    } cases[] = {
        {{0, 0, 1024, 512}, {0, 0, 1024, 512}},
        {{-16, -8, 32, 16}, {0, 0, 16, 8}},
        {{1000, 500, 100, 100}, {1000, 500, 24, 12}},
        {{10, 10, -5, 20}, {}},
        {{10, 10, 20, -1}, {}},
        {{1024, 0, 4, 4}, {}},
        {{-100, 0, 50, 4}, {}},
        {{0, 0, 0x7FFF, 0x7FFF}, {0, 0, 1024, 512}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clipToVram(c.in), c.out) << c.in.x << "," << c.in.y << " " << c.in.width << "x" << c.in.height;
    }
}

// Whatever is cut from one side is also cut from the other, and the corner moves with it. Source x
// -8 drops 8 columns, so the destination moves from 100 to 108 and the width falls to 8. A
// destination at -8,-2 moves the source to 108,2 and leaves an 8x2 block.
TEST(VramRect, CopiesTrimSourceAndDestinationTogether) {
    const struct {
        VramCopy in, out;
    } cases[] = {
        {{0, 0, 512, 256, 64, 64}, {0, 0, 512, 256, 64, 64}},
        {{0, 0, 1000, 0, 64, 8}, {0, 0, 1000, 0, 24, 8}},
        {{1000, 0, 0, 0, 64, 8}, {1000, 0, 0, 0, 24, 8}},
        {{-8, 0, 100, 0, 16, 4}, {0, 0, 108, 0, 8, 4}},
        {{100, 0, -8, -2, 16, 4}, {108, 2, 0, 0, 8, 2}},
        {{0, 0, 10, 10, -4, 4}, {}},
        {{0, 600, 10, 10, 4, 4}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(clipToVram(c.in), c.out) << c.in.sourceX << "," << c.in.sourceY;
}

// Blocks that only touch along an edge do not overlap. A block of zero height overlaps nothing and
// adds nothing to the union. The union of an empty block with another block is that other block.
TEST(VramRect, BlocksOverlapWhenTheyShareAPixelAndUniteIntoTheirBoundingBox) {
    const struct {
        VramRect a, b;
        bool overlap;
        VramRect both;
    } cases[] = {
        {{0, 0, 4, 4}, {3, 3, 2, 2}, true, {0, 0, 5, 5}},
        {{0, 0, 4, 4}, {4, 0, 2, 2}, false, {0, 0, 6, 4}},  // side by side
        {{0, 0, 4, 4}, {0, 4, 2, 2}, false, {0, 0, 4, 6}},
        {{10, 10, 2, 2}, {0, 0, 100, 100}, true, {0, 0, 100, 100}},
        {{10, 10, 2, 2}, {}, false, {10, 10, 2, 2}},  // empty adds nothing
        {{}, {5, 6, 7, 8}, false, {5, 6, 7, 8}},
        {{600, 300, 10, 0}, {600, 300, 10, 10}, false, {600, 300, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap) << c.a.x << "," << c.a.y << " and " << c.b.x << "," << c.b.y;
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
        EXPECT_EQ(boundingUnion(c.a, c.b), c.both) << c.a.x << "," << c.a.y << " and " << c.b.x << "," << c.b.y;
    }
}
