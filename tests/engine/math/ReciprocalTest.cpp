/*
 * Tests reciprocals that return 2^24 / m, which is 1/x in 4.12 (2^24 / 4096 = 4096). They are
 * checked against fixed cases, a lookup table, and the shift-subtract loop in referenceReciprocal.
 * Zero is handled differently by the two functions: fixedReciprocal(0) gives 1, while
 * tableReciprocal(0) saturates.
 */
#include <engine/math/Reciprocal.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

// The shift-subtract division exactly as the console code wrote it.
int32_t referenceReciprocal(int32_t m) {
    const int32_t sign = m < 0 ? -1 : 1;
    // Negating through unsigned keeps INT32_MIN defined, giving a magnitude of 2^31.
    uint32_t d = m < 0 ? 0u - uint32_t(m) : uint32_t(m);
    uint32_t bit = 1;
    // Small divisors are shifted until they exceed 24 bits, and bit tracks the quotient weight. A
    // zero divisor skips this and yields q = 1, because r >= 0 on the only step.
    if (d >= 1 && d <= 0xFFFFFF) {
        while (d <= 0xFFFFFF) {
            d <<= 1;
            bit <<= 1;
        }
    }
    // This is restoring long division of 2^24 by d, one quotient bit per step.
    uint32_t q = 0, r = 1u << 24;
    while (bit != 0) {
        if (r >= d) {
            r -= d;
            q += bit;
        }
        d >>= 1;
        bit >>= 1;
    }
    return sign * int32_t(q);
}

}  // namespace

TEST(Reciprocal, TableEntries) {
    EXPECT_EQ(reciprocalTable[0], 0x7fffffff);
    EXPECT_EQ(reciprocalTable[1], 1 << 24);
    EXPECT_EQ(reciprocalTable[3], 5592405);
    EXPECT_EQ(reciprocalTable[511], 32832);
}

TEST(Reciprocal, FixedReciprocal) {
    struct Case {
        int32_t m, reciprocal;
    } cases[] = {
        {0, 1},        {4096, 4096},       {-8192, -2048},        {1, 1 << 24},     {-1, -(1 << 24)},
        {3, 5592405},  {0xFFFFFF, 1},      {1 << 24, 1},          {(1 << 24) + 1, 0}, {-(1 << 24), -1},
        {INT32_MAX, 0}, {INT32_MIN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(fixedReciprocal(c.m), c.reciprocal) << c.m;
}

TEST(Reciprocal, FixedReciprocalMatchesTheShiftSubtractLoop) {
    // Stepping by 997 across ±2^25 covers both signs and the region past 2^24 where results fall
    // to 0.
    for (int64_t m = -(1ll << 25); m <= (1ll << 25); m += 997) {
        EXPECT_EQ(fixedReciprocal(int32_t(m)), referenceReciprocal(int32_t(m))) << m;
    }
    for (int32_t m : {INT32_MIN, INT32_MIN + 1, INT32_MAX, 0x1000000, 0xFFFFFF, 0x800000, 0x7FFFFF})
        EXPECT_EQ(fixedReciprocal(m), referenceReciprocal(m)) << m;
}

TEST(Reciprocal, TableReciprocal) {
    struct Case {
        int32_t v, reciprocal;
    } cases[] = {
        {0, 0x7fffffff}, {1, 1 << 24},  {511, 32832},  {512, 32768},
        {4096, 4096},    {-4096, -4096}, {8192, 2048}, {1 << 25, 0},
        // Negative values never index the table.
        {-1, -(1 << 24)}, {INT32_MIN, 0}, {INT32_MAX, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(tableReciprocal(c.v), c.reciprocal) << c.v;

    // Each step grows v by about a seventh. The tolerance is 2 plus 0.1% of the exact value.
    for (int32_t v = 512; v < (1 << 23); v = v + v / 7 + 1) {
        const int64_t exact = (int64_t(1) << 24) / v;
        EXPECT_NEAR(tableReciprocal(v), exact, 2 + exact / 1000) << v;
    }
}
