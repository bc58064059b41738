/*
 * Tests the wander behaviour's per-update cycle on a bare character. It counts a pause down
 * through waitTimer, then draws a random target: in a circle centred on areaMin with areaMax.x as
 * radius, or, with useBox, inside the box from areaMin to areaMax. It then stays walking until the
 * character's hasTarget flag drops. Tests steer the global random generator by setting randomState
 * directly, and the fixture puts the old state back afterwards, so later tests see the sequence
 * they would have seen.
 */
#include <characters/ai/WanderBehaviour.h>
#include <characters/character/CharacterObject.h>

#include <engine/core/Random.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

namespace {

class WanderBehaviourTest : public testing::Test {
protected:
    // Saving here and restoring in TearDown keeps the direct writes to the shared randomState from
    // leaking into other tests.
    void SetUp() override { saved = randomState; }
    void TearDown() override { randomState = saved; }

    // The state whose next two draws are f1 and f2 (searched, not computed
    // by the generator's own rule).
    static uint32_t stateBefore(uint32_t f1, uint32_t f2) {
        // A linear search from state 0 that returns the first state giving the pair f1, f2; it has
        // no bound, so a pair the generator never produces would loop forever.
        for (uint32_t s = 0;; ++s) {
            randomState = s;
            if (nextRandom() == f1 && nextRandom() == f2) return s;
        }
    }

    uint32_t saved = 0;
    WanderBehaviour wander;
    CharacterObject npc;
};

TEST_F(WanderBehaviourTest, PausesThenPicksATargetInTheCircle) {
    wander.areaMin = psyqo::Vec3::fromRaw(1000, 77, 2000);
    wander.areaMax = psyqo::Vec3::fromRaw(800, 0, 0);
    // 100 is more than one frame's 68, so this update only counts the pause down: no target, and
    // randomState left exactly as set.
    wander.waitTimer = Fixed::fromRaw(100);
    randomState = 12345;
    wander.update(npc, kFrame);
    EXPECT_FALSE(npc.hasTarget);
    EXPECT_EQ(randomState, 12345u);
    // Draws 0 and 0: angle 0 and half the radius, straight along +z.
    randomState = stateBefore(0, 0);
    wander.update(npc, kFrame);
    EXPECT_TRUE(npc.hasTarget && wander.walking);
    // The radius is areaMax.x = 800, so half of it is 400 added to the centre's z of 2000; y keeps
    // the centre's 77.
    EXPECT_EQ(npc.target, psyqo::Vec3::fromRaw(1000, 77, 2400));
}

TEST_F(WanderBehaviourTest, CircleTargetsLieBetweenHalfAndWholeRadiusAtTheCentreHeight) {
    wander.areaMin = psyqo::Vec3::fromRaw(-500, 300, 700);
    wander.areaMax = psyqo::Vec3::fromRaw(2000, 0, 0);
    for (int i = 0; i < 200; ++i) {
        npc.hasTarget = 0;
        wander.walking = 0;
        wander.waitTimer = Fixed();
        wander.update(npc, kFrame);
        // Offsets are taken from the centre (-500, 700); the bounds 990 and 2002 leave slack
        // around the half radius 1000 and the whole radius 2000 for fixed-point rounding.
        const int64_t dx = npc.target.x.raw() + 500, dz = npc.target.z.raw() - 700;
        const int64_t d2 = dx * dx + dz * dz;
        EXPECT_GE(d2, 990 * 990);
        EXPECT_LE(d2, 2002 * 2002);
        EXPECT_EQ(npc.target.y.raw(), 300);
    }
}

TEST_F(WanderBehaviourTest, BoxTargetsAreDrawnOnEveryAxis) {
    wander.useBox = true;
    wander.areaMin = psyqo::Vec3::fromRaw(-1000, 0, 500);
    wander.areaMax = psyqo::Vec3::fromRaw(1000, 400, 600);
    bool heightsDiffer = false;
    for (int i = 0; i < 50; ++i) {
        npc.hasTarget = 0;
        wander.walking = 0;
        wander.waitTimer = Fixed();
        wander.update(npc, kFrame);
        const psyqo::Vec3& t = npc.target;
        // Each axis is drawn in a half-open range, min included and max excluded.
        EXPECT_TRUE(t.x.raw() >= -1000 && t.x.raw() < 1000 && t.z.raw() >= 500 && t.z.raw() < 600);
        EXPECT_TRUE(t.y.raw() >= 0 && t.y.raw() < 400);
        heightsDiffer |= t.y.raw() != 0;
    }
    // The circle keeps the centre's height, so a non-zero y shows the box draws its own y.
    EXPECT_TRUE(heightsDiffer);
}

TEST_F(WanderBehaviourTest, ArrivalStartsANewPauseOfTheGivenLength) {
    // With min equal to max the pause is always 680, ten updates of 68.
    wander.minWait = wander.maxWait = Fixed::fromRaw(680);
    wander.walking = 1;
    npc.hasTarget = 1;
    wander.update(npc, kFrame);
    EXPECT_TRUE(wander.walking);  // still on its way
    npc.hasTarget = 0;
    int frames = 0;
    do {
        wander.update(npc, kFrame);
        ++frames;
    } while (!npc.hasTarget && frames < 100);
    // 680 is exactly ten frames of pause: the target comes on the tenth.
    EXPECT_EQ(frames, 10);
}

// With no pause left but hasTarget already set by other code, the update neither replaces the
// target nor starts walking.
TEST_F(WanderBehaviourTest, SomeoneElsesTargetSuspendsTheWanderer) {
    wander.waitTimer = Fixed();
    npc.hasTarget = 1;
    npc.target = psyqo::Vec3::fromRaw(5, 5, 5);
    wander.update(npc, kFrame);
    EXPECT_EQ(npc.target, psyqo::Vec3::fromRaw(5, 5, 5));
    EXPECT_FALSE(wander.walking);
}

}  // namespace
