/*
 * Tests textureFootprint. It turns a draw mode and a colour-table word into at most a few blocks
 * of video memory. A page covers 64, 128 or 256 columns for 4-bit, 8-bit and direct texels. A
 * table covers 16 or 256 entries. Anything that runs past x 1023 is split and continued at x 0.
 * The overlaps method then tests a block against every part.
 */
#include <pc/gpu/TextureFootprint.h>

#include "GpuPackets.h"

#include <gtest/gtest.h>

#include <vector>

using gputest::clut;
using gputest::page;

// Untextured modes yield no block. A reserved depth of 3 is read as direct. The semi-transparency
// and dither bits do not change the result.
TEST(TextureFootprint, APageAndItsColourTableAreReadWrappingAtTheRightEdge) {
    const struct {
        const char* what;
        uint16_t mode;
        uint16_t table;
        std::vector<VramRect> blocks;
    } cases[] = {
        {"untextured", 0x8000, clut(0, 0), {}},
        {"untextured and dithered", 0x8200, clut(0, 0), {}},
        {"4-bit page and its 16 entries", page(640, 256, 0), clut(704, 300), {{640, 256, 64, 256}, {704, 300, 16, 1}}},
        {"8-bit page and its 256 entries", page(128, 0, 1), clut(0, 480), {{128, 0, 128, 256}, {0, 480, 256, 1}}},
        {"direct page, no table", page(320, 256, 2), clut(0, 480), {{320, 256, 256, 256}}},
        {"reserved depth reads as direct", uint16_t(page(320, 256, 0) | 3 << 7), clut(0, 480), {{320, 256, 256, 256}}},
        {"direct page past the edge", page(960, 0, 2), 0, {{960, 0, 64, 256}, {0, 0, 192, 256}}},
        {"8-bit table past the edge", page(0, 0, 1), clut(1008, 310),
         {{0, 0, 128, 256}, {1008, 310, 16, 1}, {0, 310, 240, 1}}},
        {"semi-transparency and dither bits change nothing", uint16_t(page(64, 0, 0, 3) | 0x200), clut(16, 1),
         {{64, 0, 64, 256}, {16, 1, 16, 1}}},
    };
    // Worked example: a direct page at 960 is 256 wide, so it splits into 64 columns at 960 and
    // 192 at 0. A 256-entry table at 1008 splits into 16 at 1008 and 240 at 0.
    for (const auto& c : cases) {
        const TextureFootprint f = textureFootprint(c.mode, c.table);
        EXPECT_EQ(std::vector<VramRect>(f.blocks, f.blocks + f.count), c.blocks) << c.what;
    }
}

// The 8-bit page covers x 0..127 and y 0..255, so (127, 255) is its last pixel and x 128 misses
// it. The wrapped table end covers x 0..239 of row 310, so x 200..239 hits and x 240 onward
// misses. Row 309 touches none of the parts.
TEST(TextureFootprint, OverlapsWhateverBlockOfItIsTouched) {
    const TextureFootprint f = textureFootprint(page(0, 0, 1), clut(1008, 310));
    EXPECT_TRUE(f.overlaps({127, 255, 1, 1}));
    EXPECT_FALSE(f.overlaps({128, 0, 8, 8}));
    EXPECT_TRUE(f.overlaps({200, 310, 40, 1}));  // the wrapped end of the table
    EXPECT_FALSE(f.overlaps({240, 310, 700, 1}));
    EXPECT_FALSE(f.overlaps({0, 309, 1024, 1}));
}
