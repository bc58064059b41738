// The catch box at its limits; an item that jumps the window is caught only
// on the take-off frame; and at the game's own speeds, that frame is the only
// one on which an item can go through the hero's 2-pixel catch window
// without stopping in it.
#include <game/minigame/ZiboCatch.h>
#include <game/minigame/ZiboField.h>

#include <gtest/gtest.h>

#include <vector>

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
        for (const bool tookOff : {false, true})
            EXPECT_EQ(zibo::catches(hero, hero, item, item, tookOff), c.caught)
                << "still at +" << c.dx << ", +" << c.dy << (tookOff ? ", taking off" : "");
    }
}

// Outside the box, only the take-off catches, and only an item that went
// from above the window (as the hero stood) to below it, within reach.
TEST(ZiboCatchTest, AnItemThatJumpsTheWindowIsCaughtOnlyAsTheHeroTakesOff) {
    struct Case {
        const char* what;
        bool tookOff;
        int32_t depthBefore, depthNow, dx;
        bool caught;
    } const cases[] = {
        {"taking off under it", true, 2, 5, 4, true},
        {"taking off, at the edge of the hands", true, 2, 5, 12, true},
        {"taking off, out of the hands' reach", true, 2, 5, 13, false},
        {"taking off, still above", true, 0, 2, 4, false},
        {"taking off, from below going up", true, 5, 2, 4, false},
        {"in the air: this frame's pixels only", false, 2, 5, 4, false},
        {"in the air, from below going up", false, 5, 2, 4, false},
    };
    const PixelPoint heroBefore{100, 145}, hero{100, 143};
    for (const Case& c : cases) {
        const PixelPoint itemBefore{hero.x + c.dx, heroBefore.y + c.depthBefore};
        const PixelPoint item{hero.x + c.dx, hero.y + c.depthNow};
        EXPECT_EQ(zibo::catches(heroBefore, hero, itemBefore, item, c.tookOff), c.caught) << c.what;
    }
}

// The game's motions, integrated as the game does them: the hero's jump
// from the ground, the falling item dropping from where it shows at the
// top, and the bouncing item's hop from the ground, each item at every
// phase against the jump and within the hands' reach. Every item that
// comes to the hero is caught on the frame it reaches the window or goes
// through it, never before; the ones that go through without stopping in
// it all do so on the take-off frame.
TEST(ZiboCatchTest, AtTheGamesSpeedsOnlyTheTakeOffCanCarryAnItemThroughTheWindow) {
    constexpr int32_t dt = 68;
    constexpr int32_t ground = 145 * 4096;
    // The hero's tops, frame by frame, from take-off to the frame before landing.
    std::vector<int32_t> jump;
    for (int32_t y = ground, v = -70 * 4096;;) {
        v += 200 * dt;
        y += int32_t(int64_t(v) * dt / 4096);
        if (y >= ground) break;
        jump.push_back(y);
    }
    // The items' tops over a long enough stretch; the bouncing item's hops
    // are all alike, as each starts on the ground at the same speed.
    std::vector<int32_t> falling, bouncing;
    for (int32_t y = zibo::kFallingShownY.raw(); y < zibo::kFallingMissY.raw(); y += 60 * dt) falling.push_back(y);
    for (int32_t y = zibo::kBouncingGroundY.raw(), v = 0, f = 0; f < 400; ++f) {
        if (y >= zibo::kBouncingGroundY.raw()) {
            y = zibo::kBouncingGroundY.raw();
            v = -70 * 4096;
        }
        y += int32_t(int64_t(v) * dt / 4096);
        v += 180 * dt;
        bouncing.push_back(y);
    }
    int reached = 0, throughAtTakeOff = 0;
    for (const std::vector<int32_t>* item : {&falling, &bouncing}) {
        for (size_t start = 0; start + jump.size() + 1 < item->size(); ++start) {
            PixelPoint heroBefore{100, ground >> 12}, itemBefore{104, (*item)[start] >> 12};
            for (size_t f = 0; f < jump.size(); ++f) {
                const PixelPoint hero{100, jump[f] >> 12}, itemNow{104, (*item)[start + 1 + f] >> 12};
                const int32_t was = itemBefore.y - heroBefore.y, now = itemNow.y - hero.y;
                const bool inWindow = now >= 3 && now <= 4;
                const bool through = (was < 3 && now > 4) || (was > 4 && now < 3);
                const bool caught = zibo::catches(heroBefore, hero, itemBefore, itemNow, f == 0);
                ASSERT_EQ(caught, inWindow || through) << "start " << start << ", frame " << f;
                if (through) {
                    ASSERT_EQ(f, 0u) << "through the window in the air: start " << start;
                    ++throughAtTakeOff;
                }
                if (caught) {
                    ++reached;
                    break;
                }
                heroBefore = hero;
                itemBefore = itemNow;
            }
        }
    }
    EXPECT_GT(reached, 50);
    EXPECT_GT(throughAtTakeOff, 0) << "the take-off does carry items through";
}

}  // namespace
