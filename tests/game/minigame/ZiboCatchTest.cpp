// The catch box at its limits, on one frame's whole pixels.
#include <game/minigame/ZiboCatch.h>

#include <gtest/gtest.h>

namespace {

using zibo::PixelPoint;

TEST(ZiboCatchTest, TheCatchBoxAtItsLimits) {
    const PixelPoint hero{100, 130};
    struct Case {
        int32_t dx, dy;
        bool caught;
    } const cases[] = {
        {-3, 3, true},  {-4, 3, false}, {12, 3, true},  {13, 3, false},  // hands
        {4, 3, true},   {4, 4, true},   {4, 2, false},  {4, 5, false},   // head window
        {-3, 4, true},  {12, 4, true},  {13, 5, false}, {-4, 2, false},  // corners
    };
    for (const Case& c : cases) {
        const PixelPoint item{hero.x + c.dx, hero.y + c.dy};
        EXPECT_EQ(zibo::catches(hero, item), c.caught) << "item at +" << c.dx << ", +" << c.dy;
    }
}

}  // namespace
