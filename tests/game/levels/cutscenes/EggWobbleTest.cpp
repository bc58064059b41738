// The laid egg's three swings: exact ends, and the start held for t < 4.
#include <game/levels/cutscenes/EggWobble.h>

#include <gtest/gtest.h>

namespace {

TEST(EggWobbleTest, EachSwingHoldsItsStartBelowFourAndEndsExactly) {
    struct Row {
        int32_t swing;
        int32_t t;
        Angle pitch;
    };
    const Row rows[] = {
        {0, 0, 0},      {0, 3, 0},        {0, 4, 0},          {0, 8, 0},  // 2 * -205 / 1024 truncates to 0
        {0, 2048, -102}, {0, 4096, -205}, {1, 0, -205},       {1, 3, -205},
        {1, 2048, 0},   {1, 4096, 205},   {2, 0, 205},        {2, 3, 205},
        {2, 2048, 103}, {2, 4095, 1},     {2, 4096, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(eggWobblePitch(row.swing, Fixed::fromRaw(row.t)), row.pitch) << row.swing << " at " << row.t;
}

}  // namespace
