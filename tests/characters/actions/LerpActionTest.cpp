// Lerps and delays stepped with the game's fixed frame time.
#include <characters/actions/DelayAction.h>
#include <characters/actions/LerpAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// One case is the lerp's raw duration and every raw value its callback receives.
struct LerpCase {
    const char* name;
    int32_t duration;
    // What start hands out, then each update's value.
    std::vector<int32_t> values;
    // When true, start itself ends the lerp and the loop never updates it.
    bool finishedAtStart;
};

void PrintTo(const LerpCase& c, std::ostream* os) { *os << c.name; }

class LerpValues : public testing::TestWithParam<LerpCase> {};

TEST_P(LerpValues, EndExactlyOnOne) {
    const LerpCase& c = GetParam();
    std::vector<int32_t> seen;
    LerpAction lerp([&](Fixed t) { seen.push_back(t.raw()); }, Fixed::fromRaw(c.duration));
    // Each update of 68 adds 68 / duration of the way: 136 gives 0, 2048, 4096. The loop bound of
    // five extra values stops a lerp that never ends, and those extra values make the comparison
    // fail.
    EXPECT_EQ(lerp.start(), c.finishedAtStart);
    while (!c.finishedAtStart && !lerp.isFinished() && seen.size() < c.values.size() + 5) lerp.update(kFrame);
    EXPECT_EQ(seen, c.values);
}

const LerpCase kLerps[] = {
    {"NoDurationIsWholeAtStart", 0, {4096}, true},
    // 68 / 100 of the way, then an overshoot that is clamped to 4096.
    {"OvershootEndsOnOne", 100, {0, 2785, 4096}, false},
    {"LandsOnTheLastFrame", 136, {0, 2048, 4096}, false},
    // 4096 / 60 frames does not divide: the sixty-first update ends it.
    {"OneSecond", 4096, {0,    68,   136,  204,  272,  340,  408,  476,  544,  612,  680,  748,  816,  884,
                         952,  1020, 1088, 1156, 1224, 1292, 1360, 1428, 1496, 1564, 1632, 1700, 1768, 1836,
                         1904, 1972, 2040, 2108, 2176, 2244, 2312, 2380, 2448, 2516, 2584, 2652, 2720, 2788,
                         2856, 2924, 2992, 3060, 3128, 3196, 3264, 3332, 3400, 3468, 3536, 3604, 3672, 3740,
                         3808, 3876, 3944, 4012, 4080, 4096},
     false},
};

INSTANTIATE_TEST_SUITE_P(Lerps, LerpValues, testing::ValuesIn(kLerps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DelayAction, NoTimeOrLessIsOverAtStart) {
    // Zero and negative durations both count as already over, so start returns true.
    for (int32_t duration : {0, -1, -4096}) {
        DelayAction delay(Fixed::fromRaw(duration));
        EXPECT_TRUE(delay.start()) << duration;
    }
}

TEST(DelayAction, WaitsUntilItsTimeHasPassedAndRestartsWhenStartedAgain) {
    // 136 is two updates of 68; the second round checks that start sets the elapsed time back to
    // zero.
    DelayAction delay(Fixed::fromRaw(136));
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(delay.start());
        delay.update(kFrame);
        EXPECT_FALSE(delay.isFinished());
        delay.update(kFrame);
        EXPECT_TRUE(delay.isFinished());
    }
}

}  // namespace
