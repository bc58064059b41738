#include <game/camera/FollowCamera.h>

#include <gtest/gtest.h>

namespace {

TEST(FollowCameraTest, GoalsFollowTheChairAndRunningOnBothAxes) {
    struct Case {
        bool chair, running;
        int32_t vx, vz;
        int32_t distance, projection;
    };
    const Case cases[] = {
        {false, false, 100, 100, 1147, 250},
        {false, true, 100, -100, 1475, 200},
        // Running along a world axis keeps the walking values.
        {false, true, 0, 300, 1147, 250},
        {false, true, 300, 0, 1147, 250},
        // The chair backs off and zooms in whether or not the player moves.
        {true, false, 0, 0, 1556, 300},
        {true, true, 100, 100, 1556, 300},
    };
    for (const Case& c : cases) {
        const FollowGoal goal = followGoal(c.chair, c.running, Fixed::fromRaw(c.vx), Fixed::fromRaw(c.vz));
        EXPECT_EQ(goal.distance, c.distance) << c.chair << c.running << c.vx << "," << c.vz;
        EXPECT_EQ(goal.projection, c.projection) << c.chair << c.running << c.vx << "," << c.vz;
    }
}

// The distance settles exactly on each goal from each other one; eased as a
// whole number rounded every frame it would stop one unit short (201, 251).
TEST(FollowCameraTest, ProjectionDistanceEasesAllTheWayToItsGoal) {
    struct Run {
        int32_t from, goal;
    };
    const Run runs[] = {{250, 200}, {200, 250}, {250, 300}, {300, 250}, {200, 300}, {300, 200}};
    for (const Run& run : runs) {
        Fixed eased = Fixed::fromInt(run.from);
        int32_t h = run.from;
        int frames = 0;
        int32_t previous = h;
        while (h != run.goal && frames < 400) {
            h = easeProjectionDistance(eased, run.goal, h);
            EXPECT_LE(std::abs(h - previous), 1) << "at most one unit per frame";
            previous = h;
            ++frames;
        }
        EXPECT_EQ(h, run.goal) << run.from << "->" << run.goal;
        // Settled: it stays there.
        for (int i = 0; i < 30; ++i) h = easeProjectionDistance(eased, run.goal, h);
        EXPECT_EQ(h, run.goal);
        EXPECT_EQ(eased, Fixed::fromInt(run.goal));
        EXPECT_GE(frames, std::abs(run.goal - run.from));
    }
}

// A cutscene that sets the distance itself (the first-person lerp ends at
// 230) is where the easing goes on from, not a stale eased value.
TEST(FollowCameraTest, ProjectionEasingStartsOverFromADistanceSetElsewhere) {
    Fixed eased = Fixed::fromInt(250);
    const int32_t h = easeProjectionDistance(eased, 250, 230);
    EXPECT_EQ(h, 231);
}

TEST(FollowCameraTest, RoundsHalvesAwayFromZero) {
    EXPECT_EQ(roundToWhole(Fixed::fromRaw(200 * 4096 + 2048)), 201);
    EXPECT_EQ(roundToWhole(Fixed::fromRaw(200 * 4096 + 2047)), 200);
    EXPECT_EQ(roundToWhole(Fixed::fromRaw(-2048)), -1);
}

}  // namespace
