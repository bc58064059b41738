/*
 * Checks updateGoTo, which steers a character toward its target, arrives inside a square box
 * around it and turns the character to face its motion. Each test sets position, target and
 * hasTarget by hand, calls updateGoTo once and reads back moveInput, velocity, turnTargetYaw,
 * turnDuration, position or state. Tests that leave walkSpeed unset expect a walking moveInput of
 * 614.
 */
#include <characters/ai/WanderBehaviour.h>
#include <characters/character/CharacterObject.h>
#include <characters/states/MoveState.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Only x and z are set; height 0 lets the arrival tests show the target's height of 300 being
// taken on arrival.
CharacterObject walkerAt(int32_t x, int32_t z) {
    CharacterObject c;
    c.position = psyqo::Vec3::fromRaw(x, 0, z);
    return c;
}

struct ArrivalCase {
    const char* name;
    int32_t speed;
    int32_t dx, dz;
    bool arrives;
};

class ArrivalTest : public testing::TestWithParam<ArrivalCase> {};

// The box is checked per axis: at speed 614 or 2048 a corner at 40 in both axes arrives while 41
// on one axis does not, and at 2049 the half-width grows to 204, so 205 misses.
TEST_P(ArrivalTest, ArrivalBoxIsASquareSizedByTheSpeed) {
    const ArrivalCase& c = GetParam();
    CharacterObject character = walkerAt(1000, 1000);
    character.walkSpeed = Fixed::fromRaw(c.speed);
    character.target = psyqo::Vec3::fromRaw(1000 + c.dx, 300, 1000 + c.dz);
    character.hasTarget = 1;
    character.updateGoTo();
    // Arrival is seen as hasTarget being cleared.
    EXPECT_EQ(!character.hasTarget, c.arrives);
    if (c.arrives) {
        // Snapped onto the target, height included.
        EXPECT_EQ(character.position, character.target);
        EXPECT_EQ(character.velocity, psyqo::Vec3{});
    } else {
        EXPECT_NE(character.velocity, psyqo::Vec3{});
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, ArrivalTest,
                         testing::Values(ArrivalCase{"WalkCorner", 614, 40, -40, true},
                                         ArrivalCase{"WalkJustOut", 614, 41, 0, false},
                                         ArrivalCase{"SlowRunCorner", 2048, -40, 40, true},
                                         ArrivalCase{"FastCorner", 2049, 204, 204, true},
                                         ArrivalCase{"FastJustOut", 2049, 0, -205, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GoToTest, WalksTowardTheTargetAtItsSpeedAndTurnsThatWay) {
    CharacterObject character = walkerAt(0, 0);
    character.target = psyqo::Vec3::fromRaw(4000, 0, 0);
    character.hasTarget = 1;
    character.updateGoTo();
    EXPECT_EQ(character.moveInput, psyqo::Vec3::fromRaw(614, 0, 0));
    EXPECT_EQ(character.velocity, character.moveInput);
    // A quarter turn at the walking turn speed.
    EXPECT_EQ(character.turnTargetYaw, 512);
    // 512 is a quarter turn toward +x; the expected duration is 4 * 512 * 4096 / 9011, which is
    // 930 raw.
    EXPECT_EQ(character.turnDuration.raw(), 4 * 512 * 4096 / 9011);
}

// The first step only checks that 30 diagonally lies inside the walking box; the second, at 300,
// checks the direction survives.
TEST(GoToTest, CloseTargetsKeepTheirDirection) {
    // 30 units away diagonally: the direction is taken at ten times the scale.
    CharacterObject character = walkerAt(5000, -7000);
    character.target = psyqo::Vec3::fromRaw(5000 + 30, 0, -7000 - 30);
    character.hasTarget = 1;
    character.running = 0;
    character.walkSpeed = Fixed::fromRaw(614);
    character.updateGoTo();
    EXPECT_FALSE(character.hasTarget);  // within the walking box
    character.position = psyqo::Vec3::fromRaw(5000, 0, -7000);
    character.target = psyqo::Vec3::fromRaw(5000 + 300, 0, -7000 - 300);
    character.hasTarget = 1;
    character.updateGoTo();
    // 614 split evenly over both axes is about 434 on each, since 614 / √2 is 434.2.
    EXPECT_NEAR(character.moveInput.x.raw(), 434, 2);
    EXPECT_NEAR(character.moveInput.z.raw(), -434, 2);
}

TEST(GoToTest, FarTargetsDoNotWrap) {
    // Ten times these positions would not fit 32 bits.
    CharacterObject character = walkerAt(300000000, 0);
    character.target = psyqo::Vec3::fromRaw(300000000 + 1000, 0, 0);
    character.hasTarget = 1;
    character.updateGoTo();
    // Full walking speed along x shows the far difference kept its sign and size.
    EXPECT_NEAR(character.moveInput.x.raw(), 614, 2);
    EXPECT_EQ(character.moveInput.z.raw(), 0);
}

// With a behaviour set, arrival does not snap onto the target (30, 500, 30): the character stays
// at the origin and drops from Move to Idle.
TEST(GoToTest, ArrivalWithABehaviourStopsWhereItIs) {
    CharacterObject character = walkerAt(0, 0);
    character.behaviour = eastl::unique_ptr<AIBehaviour>(new WanderBehaviour());
    character.switchState<MoveState>();
    character.target = psyqo::Vec3::fromRaw(30, 500, 30);
    character.hasTarget = 1;
    character.updateGoTo();
    EXPECT_FALSE(character.hasTarget);
    EXPECT_EQ(character.position, psyqo::Vec3::fromRaw(0, 0, 0));
    EXPECT_EQ(character.state->getName().hash, hashName("Idle"));
}

// With hasTarget left at 0, moveInput passes straight to velocity, and facing -z gives yaw 1024.
TEST(GoToTest, WithoutATargetTheStickInputStillMovesAndTurns) {
    CharacterObject character = walkerAt(0, 0);
    character.moveInput = psyqo::Vec3::fromRaw(0, 0, -1000);
    character.updateGoTo();
    EXPECT_EQ(character.velocity, psyqo::Vec3::fromRaw(0, 0, -1000));
    EXPECT_EQ(character.turnTargetYaw, 1024);
}

}  // namespace
