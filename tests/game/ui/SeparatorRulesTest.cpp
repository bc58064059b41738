// The five-line separators as packets.
#include "UiFixture.h"

#include <game/ui/SeparatorRules.h>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

class SeparatorRulesTest : public UiFixture {};

// With (10, 50, 100), the outer lines at y 100 and 104 run from x 10 to 50, while the three middle
// lines at y 101 to 103 run from x 9 to 51.
TEST_F(SeparatorRulesTest, HorizontalRuleHasItsMiddleThreeLinesOnePixelLongerEachSide) {
    drawHorizontalRule(10, 50, 100);
    const std::vector<std::vector<uint32_t>> expected = {
        {0x40664766, at(10, 100), at(50, 100)}, {0x40180A23, at(9, 101), at(51, 101)},
        {0x40E7CFFF, at(9, 102), at(51, 102)},  {0x40180A23, at(9, 103), at(51, 103)},
        {0x40664766, at(10, 104), at(50, 104)},
    };
    EXPECT_EQ(words(), expected);
}

TEST_F(SeparatorRulesTest, VerticalRuleIsTheSameTurned) {
    // Here (200, 30, 90) gives columns at x 200 to 204. The outer two span y 30 to 90 and the
    // middle three span y 29 to 91.
    drawVerticalRule(200, 30, 90);
    const std::vector<std::vector<uint32_t>> expected = {
        {0x40664766, at(200, 30), at(200, 90)}, {0x40180A23, at(201, 29), at(201, 91)},
        {0x40E7CFFF, at(202, 29), at(202, 91)}, {0x40180A23, at(203, 29), at(203, 91)},
        {0x40664766, at(204, 30), at(204, 90)},
    };
    EXPECT_EQ(words(), expected);
}

}  // namespace
