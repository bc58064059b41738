/*
 * Tests the global generator nextRandom. From kRandomSeed, its first three draws and the state
 * after each must match fixed values. From several starting states, 1000 draws each must stay
 * below 4096 with the state below 2^31.
 */
#include <engine/core/Random.h>

#include <gtest/gtest.h>

namespace {

class RandomTest : public testing::Test {
protected:
    // nextRandom changes the global randomState, so the fixture saves it here and restores it
    // after each test.
    void SetUp() override { saved = randomState; }
    void TearDown() override { randomState = saved; }
    uint32_t saved = 0;
};

TEST_F(RandomTest, FirstDrawsFromTheSeed) {
    randomState = kRandomSeed;
    const struct {
        uint32_t state, draw;
    } expected[] = {{690567456, 1317}, {1689600729, 3222}, {1751237790, 3340}};
    for (const auto& e : expected) {
        EXPECT_EQ(nextRandom(), e.draw);
        EXPECT_EQ(randomState, e.state);
    }
}

TEST_F(RandomTest, DrawsStayBelow4096AndStateBelow2To31FromAnyState) {
    for (uint32_t start : {0u, 1u, 0x7fffffffu, 0xffffffffu, kRandomSeed}) {
        randomState = start;
        for (int i = 0; i < 1000; ++i) {
            EXPECT_LT(nextRandom(), 4096u);
            EXPECT_LT(randomState, 0x80000000u);
        }
    }
}

}  // namespace
