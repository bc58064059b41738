// The frame border as packets: six corners and four tiled edges.
#include "UiFixture.h"

#include <game/ui/UiFrame.h>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

class UiFrameTest : public UiFixture {};

TEST_F(UiFrameTest, CornersThenEdgesUnderTheirTextureWindows) {
    TextureInfo ui = uiTexture();
    // The frame is drawn with one more bit set in its texture page than the fixture's UI texture
    // has.
    ui.tpage |= 0x0200;
    drawTexturedRect(100, 50, 40, 30, ui);
    // Builds the expected packet for one corner or edge piece from its screen position, texel
    // origin and size, all in the same colour.
    auto sprite = [](int x, int y, int u, int v, int w, int h) {
        return std::vector<uint32_t>{0x647F7F7F, at(x, y), texcoord(uint8_t(u), uint8_t(v), 0x2005), at(w, h)};
    };
    // Corners come first. For the 40 x 30 rect at (100, 50), the top edge runs 28 pixels from x
    // 107, just after the 3-pixel corner at 104, to 135, where the 5-pixel corner begins. The
    // bottom edge sits at y 77 (80 minus 3) and the right edge at x 137 (140 minus 3). One-word
    // packets separate the horizontal edges from the vertical ones and close the list.
    const std::vector<std::vector<uint32_t>> expected = {
        {0xE1000029},
        sprite(104, 50, 0, 0, 3, 3),
        sprite(135, 50, 10, 0, 5, 5),
        sprite(137, 73, 4, 3, 3, 3),
        sprite(133, 77, 12, 10, 3, 3),
        sprite(100, 75, 10, 5, 5, 5),
        sprite(100, 54, 4, 0, 3, 3),
        {0xE20083FF},
        sprite(107, 50, 0, 8, 28, 3),
        sprite(105, 77, 0, 8, 28, 3),
        {0xE20103FF},
        sprite(137, 55, 0, 16, 3, 18),
        sprite(100, 57, 0, 16, 3, 18),
        {0xE2000000},
    };
    EXPECT_EQ(words(), expected);
}

}  // namespace
