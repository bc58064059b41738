// The reference comparison's tolerance is what one 5-bit colour step can
// make of a channel once it is expanded to eight bits, for every step.
#include <ReferencePicture.h>

#include <gtest/gtest.h>

namespace {

int expand(int c) { return c << 3 | c >> 2; }

TEST(ReferenceTolerance, CoversEveryOneStepRoundingOfFiveBitColour) {
    int widest = 0;
    for (int c = 0; c < 31; ++c) widest = std::max(widest, expand(c + 1) - expand(c));
    EXPECT_EQ(widest, reference::kOneColourStep);
    EXPECT_GT(expand(4) - expand(3), 8) << "a step of 9 exists and must pass";
}

}  // namespace
