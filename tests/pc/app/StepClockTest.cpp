#include <pc/app/StepClock.h>

#include <gtest/gtest.h>

#include <vector>

namespace {
constexpr float kStep = 1.0f / 60.0f;
}

// Each case starts from a fresh clock (one step pending) and feeds the tick
// intervals in order; `steps` is how many of those ticks ran a step.
TEST(StepClock, StepsRunPerSequenceOfTicks) {
    struct Case {
        const char* what;
        std::vector<float> intervals;
        bool turbo;
        int steps;
    } cases[] = {
        {"first tick after start runs at once", {0.0f}, false, 1},
        {"less than a step pending runs nothing", {0.0f, kStep * 0.5f}, false, 1},
        {"one and a half steps: one now, remainder carries", {0.0f, kStep * 1.5f, kStep * 0.5f}, false, 3},
        {"never two steps in one tick", {0.0f, kStep * 5.0f}, false, 2},
        {"a pause of a second is forgotten", {0.0f, 1.0f, 0.0f, 0.0f}, false, 2},
        {"turbo runs a step on every tick", {0.0f, 0.0f, 0.0f}, true, 3},
    };
    for (const Case& c : cases) {
        StepClock clock;
        clock.start();
        int steps = 0;
        for (float dt : c.intervals) {
            if (clock.advance(dt, c.turbo)) {
                ++steps;
                clock.consumeStep();
            }
        }
        EXPECT_EQ(steps, c.steps) << c.what;
    }
}

TEST(StepClock, StallLeavesExactlyOneStep) {
    StepClock clock;
    clock.start();
    clock.consumeStep();
    ASSERT_TRUE(clock.advance(1.0f, false));
    EXPECT_FLOAT_EQ(clock.accumulator, kStep);
    clock.consumeStep();
    EXPECT_FALSE(clock.advance(0.0f, false));
}

TEST(StepClock, ZeroIntervalGivesRateZeroNotInfinity) {
    StepClock clock;
    clock.start();
    clock.advance(0.0f, false);
    EXPECT_EQ(clock.framesPerSecond, 0.0f);
    clock.advance(0.5f, false);  // 2 per second, smoothed by a tenth
    EXPECT_FLOAT_EQ(clock.framesPerSecond, 0.2f);
}

// A wall clock set back between two ticks would hand the loop a negative
// interval; the game must keep stepping instead of waiting for it to catch up.
TEST(StepClock, TicksAreTimedOnASteadyClockAndNeverGoBackwards) {
    static_assert(StepClock::Clock::is_steady);
    const int64_t first = StepClock::nowNanoseconds();
    EXPECT_GE(StepClock::nowNanoseconds(), first);

    StepClock clock;
    clock.start();
    clock.consumeStep();
    EXPECT_FALSE(clock.advance(-3600.0f, false));
    EXPECT_EQ(clock.accumulator, 0.0f);
    EXPECT_GE(clock.framesPerSecond, 0.0f);
    EXPECT_TRUE(clock.advance(kStep, false));
}
