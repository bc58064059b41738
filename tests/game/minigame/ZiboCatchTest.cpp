// The catch box at its limits, and that at the game's own speeds no item
// slips through the hero's 2-pixel catch window between two frames.
#include <game/minigame/ZiboCatch.h>
#include <game/minigame/ZiboField.h>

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
        EXPECT_EQ(zibo::catchBoxHolds(hero, item), c.caught) << "item at +" << c.dx << ", +" << c.dy;
        EXPECT_EQ(zibo::catches(hero, hero, item, item), c.caught) << "standing still at +" << c.dx << ", +" << c.dy;
    }
}

TEST(ZiboCatchTest, AnItemThatJumpsOverTheWindowBetweenTwoFramesIsCaughtButNotOneBesideTheHero) {
    const PixelPoint before{100, 134}, after{100, 133};
    // The item's top 2 below the hero's top, then 5 below: it crossed the
    // 3..4 window without stopping in it.
    EXPECT_TRUE(zibo::catches(before, after, {104, 136}, {104, 138}));
    EXPECT_TRUE(zibo::catches(after, before, {104, 138}, {104, 136})) << "from below, going up";
    EXPECT_FALSE(zibo::catches(before, after, {117, 136}, {117, 138})) << "out of the hands' reach";
    EXPECT_FALSE(zibo::catches(before, after, {104, 130}, {104, 131})) << "still above";
}

// The hero's jump and the two items' motions, integrated as the game does
// them, for many start heights and jump times, with the item in the hands'
// reach: the window is only 2 pixels tall, but hero and item close on each
// other by up to about 2.2 pixels a frame, so the box alone misses some items
// that pass right through the hero's head. The game's catch misses none.
TEST(ZiboCatchTest, AtTheGamesSpeedsNoItemPassesThroughTheWindowUncaught) {
    constexpr int32_t dt = 68;
    int crossings = 0, missedByTheBoxAlone = 0, missed = 0;
    for (int32_t itemStart = 120 * 4096; itemStart < 150 * 4096; itemStart += 1 << 9) {
        for (bool bouncing : {false, true}) {
            for (int32_t jumpFrame = 0; jumpFrame < 30; ++jumpFrame) {
                int32_t heroY = 145 * 4096, heroV = 0;
                int32_t itemY = itemStart, itemV = bouncing ? -70 * 4096 : 0;
                bool inAir = false;
                for (int32_t f = 0; f < 60; ++f) {
                    const PixelPoint heroBefore{100, heroY >> 12}, itemBefore{104, itemY >> 12};
                    if (f == jumpFrame) {
                        inAir = true;
                        heroV = -70 * 4096;
                    }
                    if (inAir) heroV += 200 * dt;
                    heroY += int32_t(int64_t(heroV) * dt / 4096);
                    if (heroY >= 145 * 4096) {
                        heroY = 145 * 4096;
                        inAir = false;
                    }
                    if (bouncing) {
                        itemY += int32_t(int64_t(itemV) * dt / 4096);
                        itemV += 180 * dt;
                    } else {
                        itemY += 60 * dt;
                    }
                    if (!inAir) continue;
                    const PixelPoint hero{100, heroY >> 12}, item{104, itemY >> 12};
                    const int32_t was = itemBefore.y - heroBefore.y, now = item.y - hero.y;
                    const bool inWindow = now >= 3 && now <= 4;
                    const bool jumpedOver = (was < 3 && now > 4) || (was > 4 && now < 3);
                    if (!inWindow && !jumpedOver) continue;
                    ++crossings;
                    missedByTheBoxAlone += !zibo::catchBoxHolds(hero, item);
                    missed += !zibo::catches(heroBefore, hero, itemBefore, item);
                    break;
                }
            }
        }
    }
    EXPECT_GT(crossings, 1000);
    EXPECT_GT(missedByTheBoxAlone, 0);
    EXPECT_EQ(missed, 0);
}

}  // namespace
