/*
 * Checks where the player's shadow goes, how big it is and which depth slot it gets from the
 * nearest and farthest slots the player's faces used. Also checks that npcShadowDepth keeps its
 * result inside the table.
 */
#include "DrawFixture.h"

#include <game/render/ShadowPlacement.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class ShadowPlacementTest : public DrawFixture {};

const psyqo::Vec3 kFeet = psyqo::Vec3::fromRaw(1000, 200, -300);

TEST_F(ShadowPlacementTest, OnTheGroundTheShadowSitsAheadOfTheFeetAtTheFarthestSlot) {
    const Matrix33 facingX{{0, 0, 4096, 0, 4096, 0, -4096, 0, 0}};  // +z turned onto +x
    const ShadowPlacement s = playerShadow(facingX, kFeet, true, Fixed(), false, false, 300, 420);
    // Facing +x moves the shadow 33 raw units along x from the feet, while y and z stay as they
    // are.
    EXPECT_EQ(s.position, psyqo::Vec3::fromRaw(1033, 200, -300));
    EXPECT_EQ(s.radius, 205);
    EXPECT_EQ(s.depth, 420);
    // With both flags set, the radius grows from 205 to 286. The block-world flag alone moves the
    // grounded depth from 420 to 350.
    EXPECT_EQ(playerShadow(facingX, kFeet, true, Fixed(), true, true, 300, 420).radius, 286) << "snowman";
    EXPECT_EQ(playerShadow(facingX, kFeet, true, Fixed(), false, true, 300, 420).depth, 350) << "block world";
}

TEST_F(ShadowPlacementTest, InTheAirTheShadowShrinksToNothingAtSixTenthsOfAUnit) {
    struct Case {
        int32_t h, radius;
    };
    // The radius shrinks in a straight line: 205 at h 0, 103 at 1229 (0.3 of 4096) and 0 at 2458.
    // It stays 0 above that, and negative h enlarges it, to 410 at -2458.
    const Case cases[] = {{0, 205}, {1229, 103}, {2458, 0}, {5000, 0}, {-1229, 307}, {-2458, 410},
                          // |h| x 4096 overflows 32 bits from here on.
                          {0x100000, 0},   {-0x100000, 87657}};
    for (const Case& c : cases) {
        const ShadowPlacement s =
            playerShadow(Matrix33::identity(), kFeet, false, Fixed::fromRaw(c.h), false, false, 300, 420);
        EXPECT_EQ(s.radius, c.radius) << c.h;
        EXPECT_EQ(s.position, psyqo::Vec3::fromRaw(1000, 200 - c.h + 82, -300)) << c.h;
        // In the air the depth is the mean of the two slots, (300 + 420) / 2 = 360, whatever the
        // height.
        EXPECT_EQ(s.depth, 360) << c.h;
    }
}

// The slots come from what the player's faces used; a draw that left
// nothing (0xFFFFF and 0), or a block-world lift below slot 1, must still
// give a slot a shadow segment is drawn at.
TEST_F(ShadowPlacementTest, DepthsAreKeptInsideTheTable) {
    struct Case {
        bool onGround, blockWorld;
        uint32_t nearest, farthest;
        int32_t depth;
    };
    // Depths are clamped to 1..4095. An empty draw gives 1 on the ground and 4095 in the air, and
    // the mean (4000 + 4095) / 2 rounds down to 4047.
    const Case cases[] = {{true, true, 20, 40, 1},        {true, false, 0xFFFFF, 0, 1},
                          {false, false, 0xFFFFF, 0, 4095}, {false, false, 0xFFFFF, 0xFFFFF, 4095},
                          {true, false, 0, 5000, 4095},   {false, false, 4000, 4095, 4047}};
    for (const Case& c : cases) {
        const ShadowPlacement s =
            playerShadow(Matrix33::identity(), kFeet, c.onGround, Fixed::fromRaw(100), false, c.blockWorld, c.nearest,
                         c.farthest);
        EXPECT_EQ(s.depth, c.depth) << c.nearest << "/" << c.farthest;
    }
    EXPECT_EQ(npcShadowDepth(0), 1);
    EXPECT_EQ(npcShadowDepth(0xFFFFF), 4095);
    EXPECT_EQ(npcShadowDepth(812), 812);
}

}  // namespace
