// The reference comparison's tolerance is what one 5-bit colour step can
// make of a channel once it is expanded to eight bits, for every step.
#include <ReferencePicture.h>

#include <gtest/gtest.h>

namespace {

int expandChannel5(int c) { return c << 3 | c >> 2; }

TEST(ReferenceTolerance, CoversEveryOneStepRoundingOfFiveBitColour) {
    int widest = 0;
    for (int c = 0; c < 31; ++c) widest = std::max(widest, expandChannel5(c + 1) - expandChannel5(c));
    EXPECT_EQ(widest, reference::kOneColourStep);
    EXPECT_GT(expandChannel5(4) - expandChannel5(3), 8) << "a step of 9 exists and must pass";
}

}  // namespace
