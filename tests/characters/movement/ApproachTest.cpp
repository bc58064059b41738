#include <characters/movement/Approach.h>

#include <gtest/gtest.h>

namespace {

struct ApproachCase {
    int32_t value, target, maxStep, minStep;
    int32_t expected;
};

class ApproachTest : public testing::TestWithParam<ApproachCase> {};

TEST_P(ApproachTest, OneStep) {
    const ApproachCase& c = GetParam();
    int32_t value = c.value;
    if (c.minStep == 4)
        approachValue(value, c.target, c.maxStep);
    else
        approachValue10(value, c.target, c.maxStep, c.minStep);
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, ApproachTest,
                         testing::Values(
                             // A difference of 9 halves to 4: the minimum move.
                             ApproachCase{0, 9, 100, 4, 4}, ApproachCase{0, -9, 100, 4, -4},
                             // A difference of 3 lands exactly on the target.
                             ApproachCase{0, 3, 100, 4, 3}, ApproachCase{5, 5, 100, 4, 5},
                             // Half the difference, held to the largest step.
                             ApproachCase{0, 100, 100, 4, 50}, ApproachCase{0, 1000, 30, 4, 30},
                             ApproachCase{1000, 0, 30, 4, 970},
                             // A larger minimum, also never past the target.
                             ApproachCase{0, 15, 8, 10, 10}, ApproachCase{0, 7, 8, 10, 7},
                             ApproachCase{0, 100, 8, 10, 8}));

}  // namespace
