// The menu highlight as packets, selected and not, opaque and semi-transparent.
#include "UiFixture.h"

#include <game/ui/MenuHighlight.h>

#include <engine/draw2d/SpriteDraw.h>

#include <gtest/gtest.h>

#include <string>

using namespace uitest;

namespace {

// One parameter set: the state to draw in and the exact packets expected, each packet given as its
// list of words.
struct HighlightCase {
    const char* name;
    bool selected;
    bool semiTransparent;
    std::vector<std::vector<uint32_t>> packets;
};

class MenuHighlight : public UiFixture, public testing::WithParamInterface<HighlightCase> {};

TEST_P(MenuHighlight, BarsCapsAndTheSelectedBand) {
    // spriteSemiTransparency is a global that the draw call reads, so it is set only for this call
    // and put back before comparing; the other cases and tests then stay opaque.
    spriteSemiTransparency = GetParam().semiTransparent;
    drawMenuHighlight(20, 40, 100, uiTexture(), GetParam().selected);
    spriteSemiTransparency = false;
    EXPECT_EQ(words(), GetParam().packets);
}

// These two bars appear in every state. Both run from x 20 to 120 (x plus width): one from y 38 to
// 40, just above the row, and one from y 52 to 54, below it.
const std::vector<uint32_t> kBars[2] = {
    {0x28281E1E, at(20, 38), at(120, 38), at(20, 40), at(120, 40)},
    {0x28281E1E, at(20, 52), at(120, 52), at(20, 54), at(120, 54)},
};

// Only the Selected case adds the band between the bars (y 42 to 50), and it comes before them.
// The caps sit at x 20 and 116 (120 minus their 4-pixel width) and are 12 pixels tall, filling the
// gap from y 40 to 52. SemiTransparent differs from NotSelected only in the top byte of the caps'
// first word, which changes from 0x64 to 0x66.
INSTANTIATE_TEST_SUITE_P(
    States, MenuHighlight,
    testing::Values(
        HighlightCase{"Selected",
                      true,
                      false,
                      {{0x28141414, at(20, 42), at(120, 42), at(20, 50), at(120, 50)},
                       kBars[0],
                       kBars[1],
                       {0x646E6E6E, at(20, 40), texcoord(16, 0, 0x2006), at(4, 12)},
                       {0x646E6E6E, at(116, 40), texcoord(20, 0, 0x2006), at(4, 12)}}},
        HighlightCase{"NotSelected",
                      false,
                      false,
                      {kBars[0],
                       kBars[1],
                       {0x647F7F7F, at(20, 40), texcoord(16, 0, 0x2006), at(4, 12)},
                       {0x647F7F7F, at(116, 40), texcoord(20, 0, 0x2006), at(4, 12)}}},
        HighlightCase{"SemiTransparent",
                      false,
                      true,
                      {kBars[0],
                       kBars[1],
                       {0x667F7F7F, at(20, 40), texcoord(16, 0, 0x2006), at(4, 12)},
                       {0x667F7F7F, at(116, 40), texcoord(20, 0, 0x2006), at(4, 12)}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
