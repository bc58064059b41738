// The decorated box as packets: its fill, its bead pattern and its edges.
#include "UiFixture.h"

#include <game/ui/UiBox.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace uitest;

namespace {

// One 2 x 2 quad as read back from its packet: its top-left corner, with the low 24 bits of the
// first word as its colour.
struct Bead {
    int x, y;
    uint32_t colour;
    bool operator==(const Bead&) const = default;
};
// Lets gtest print a mismatched Bead as coordinates and a hex colour instead of raw bytes.
void PrintTo(const Bead& b, std::ostream* os) { *os << "(" << b.x << ", " << b.y << ", " << std::hex << b.colour << ")"; }

class UiBoxTest : public UiFixture {
protected:
    // The 2 x 2 quads, in drawing order.
    std::vector<Bead> beads() {
        std::vector<Bead> out;
        // A packet counts as a bead when its top byte is 0x28 and its second and third positions
        // are exactly 2 pixels right of and 2 pixels below the first. This leaves out the larger
        // fill and band quads, which use the same code.
        for (const auto& w : words())
            if (uint8_t(w[0] >> 24) == 0x28 && gpuprim::xOf(w[2]) - gpuprim::xOf(w[1]) == 2 &&
                gpuprim::yOf(w[3]) - gpuprim::yOf(w[1]) == 2)
                out.push_back({gpuprim::xOf(w[1]), gpuprim::yOf(w[1]), w[0] & 0xFFFFFF});
        return out;
    }
    size_t count(uint8_t code) {
        size_t n = 0;
        // Counts the packets whose first word carries this top byte.
        for (const auto& w : words()) n += uint8_t(w[0] >> 24) == code;
        return n;
    }
};

constexpr uint32_t kGrey = 0x413E56, kDark = 0x340E4F, kPlum = 0x341845;

TEST_F(UiBoxTest, BeadsAlternateWithEveryFourthSetApartAlongEachSide) {
    // In a 13 x 22 box the top and bottom rows sit at y 2 and 18 (22 minus 4), spaced 3 pixels
    // apart from x 2 to 11. The side columns sit at x 2 and 9 (13 minus 4) and run from y 5 to 14.
    // The list gives top and bottom pairs first, then left and right pairs.
    drawUIBox(0, 0, 13, 22, false);
    // Top and bottom: i = 0..3; sides: j = 1..4, stopping short of the corners.
    const std::vector<Bead> expected = {
        {2, 2, kGrey},  {2, 18, kGrey},  {5, 2, kDark},  {5, 18, kDark},  {8, 2, kGrey},  {8, 18, kGrey},
        {11, 2, kPlum}, {11, 18, kPlum}, {2, 5, kPlum},  {9, 5, kPlum},   {2, 8, kGrey},  {9, 8, kGrey},
        {2, 11, kDark}, {9, 11, kDark},  {2, 14, kGrey}, {9, 14, kGrey},
    };
    EXPECT_EQ(beads(), expected);
}

TEST_F(UiBoxTest, SmallestBoxHasOneBeadPairAndNoSideBeads) {
    drawUIBox(10, 20, 4, 10, false);
    // A 4 x 10 box at (10, 20) has room for a single position, x 12, with y 22 on top and y 26 (20
    // plus 10 minus 4) at the bottom.
    EXPECT_EQ(beads(), (std::vector<Bead>{{12, 22, kGrey}, {12, 26, kGrey}}));
}

TEST_F(UiBoxTest, FilledBoxStartsWithTheBlackFillAndEndsWithFourCornerDots) {
    drawUIBox(10, 20, 30, 16, true);
    const auto w = words();
    ASSERT_GE(w.size(), 7u);
    // The black fill reaches one row above and one row below the box (y 19 to 37). It is followed
    // by the two side lines at x 9 and 40, which run from y 20 to 35.
    EXPECT_EQ(w[0], (std::vector<uint32_t>{0x28000000, at(10, 19), at(40, 19), at(10, 37), at(40, 37)}));
    EXPECT_EQ(w[1], (std::vector<uint32_t>{0x40000000, at(9, 20), at(9, 35)}));
    EXPECT_EQ(w[2], (std::vector<uint32_t>{0x40000000, at(40, 20), at(40, 35)}));
    EXPECT_EQ(w[3], (std::vector<uint32_t>{0x284C4586, at(11, 21), at(39, 21), at(11, 25), at(39, 25)}));
    const size_t n = w.size();
    EXPECT_EQ(w[n - 6], (std::vector<uint32_t>{0x683B2D56, at(34, 25)}));
    EXPECT_EQ(w[n - 5], (std::vector<uint32_t>{0x68340E4F, at(34, 30)}));
    // The last four packets are the corners at x 10 and 39 and y 20 and 35, the box's first and
    // last pixels in each direction.
    EXPECT_EQ(w[n - 4], (std::vector<uint32_t>{0x68525259, at(10, 20)}));
    EXPECT_EQ(w[n - 3], (std::vector<uint32_t>{0x68525259, at(39, 20)}));
    EXPECT_EQ(w[n - 2], (std::vector<uint32_t>{0x68525259, at(10, 35)}));
    EXPECT_EQ(w[n - 1], (std::vector<uint32_t>{0x68525259, at(39, 35)}));
}

TEST_F(UiBoxTest, EdgeLinesAreLightOnTopAndDarkElsewhere) {
    drawUIBox(10, 20, 30, 16, false);
    std::vector<std::vector<uint32_t>> lines;
    for (const auto& w : words())
        if (uint8_t(w[0] >> 24) == 0x40) lines.push_back(w);
    const std::vector<std::vector<uint32_t>> expected = {
        {0x408672B7, at(11, 20), at(38, 20)}, {0x40340E4F, at(11, 35), at(38, 35)},
        {0x40340E4F, at(10, 21), at(10, 34)}, {0x40340E4F, at(39, 21), at(39, 34)},
        {0x40340E4F, at(15, 25), at(33, 25)}, {0x40413E56, at(15, 30), at(33, 30)},
        {0x40340E4F, at(15, 26), at(15, 30)}, {0x40413E56, at(34, 26), at(34, 30)},
    };
    EXPECT_EQ(lines, expected);
    // Without the fill, only the two dots at x 34 remain, and the box starts with the quad that
    // came fourth in the filled case.
    EXPECT_EQ(count(0x68), 2u);
    EXPECT_EQ(words().front()[0], 0x284C4586u);
}

}  // namespace
