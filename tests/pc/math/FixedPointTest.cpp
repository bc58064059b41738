/*
 * Checks psyqo's FixedPoint with 12 fractional bits, where raw 4096 is 1.0, plus a 10-bit variant
 * and the free mulDiv. Values are built with fromRaw so that each case states exact raw words.
 * Products truncate toward zero, and quotients floor the magnitude before the sign is applied. A
 * zero divisor saturates, and overflow wraps modulo 2^32.
 */
#include <pc/math/FixedPoint.h>

#include <gtest/gtest.h>

#include <cstdint>

namespace {
// The game's default number type.
using Fixed = psyqo::FixedPoint<12, int, 4096>;
}  // namespace

// The product is a*b/4096 truncated toward zero. For example, -3 * 2048 / 4096 = -1.5 gives -1,
// and INT32_MAX * 8192 / 4096 wraps to -2.
TEST(FixedPoint, MultiplicationTruncatesTowardZero) {
    struct Case {
        int32_t a, b, product;
    } cases[] = {
        {-1, 1, 0},  // not -1
        {1, 1, 0},
        {4096, 4096, 4096},
        {-6144, 4096, -6144},
        {-3, 2048, -1},
        {INT32_MIN, INT32_MIN, 0},  // 2^50: only the low 32 bits stay
        {INT32_MAX, 8192, int32_t(uint32_t(int64_t(INT32_MAX) * 2))},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Fixed::fromRaw(c.a) * Fixed::fromRaw(c.b)).raw(), c.product) << c.a << " * " << c.b;
    }
    using Fixed10 = psyqo::FixedPoint<10, int, 1024>;
    EXPECT_EQ((Fixed10::fromRaw(-1) * Fixed10::fromRaw(1)).raw(), 0);
    EXPECT_EQ((Fixed10::fromRaw(3072) * Fixed10::fromRaw(512)).raw(), 1536);
}

// For -3 / 8192 the magnitude 3 * 4096 / 8192 = 1.5 floors to 1, and the sign makes it -1. For
// INT32_MIN / -4096 the magnitude 2^31 with a positive sign wraps back to INT32_MIN.
TEST(FixedPoint, DivisionFloorsTheMagnitudeThenAppliesTheSign) {
    struct Case {
        int32_t a, b, quotient;
    } cases[] = {
        {-3, 8192, -1},  // -3 / 2.0: sign after an unsigned floor
        {3, 8192, 1},
        {4096, 3 * 4096, 1365},
        {-4096, 3 * 4096, -1365},
        {4096, -3 * 4096, -1365},
        {INT32_MIN, 4096, INT32_MIN},
        {INT32_MIN, -4096, INT32_MIN},  // 2^31 wraps
        {1, INT32_MIN, 0},
        // A zero divisor saturates toward the dividend's sign.
        {5, 0, INT32_MAX},
        {-5, 0, INT32_MIN},
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((Fixed::fromRaw(c.a) / Fixed::fromRaw(c.b)).raw(), c.quotient) << c.a << " / " << c.b;
    }
    using Angle10 = psyqo::FixedPoint<10, int, 1024>;
    // The magnitude 513 * 1024 / 2048 = 256.5 floors to 256, so the result is -256.
    EXPECT_EQ((Angle10::fromRaw(-513) / Angle10::fromRaw(2048)).raw(), -256);
}

// mulDiv gives the first argument times the third over the second: 10 * 4096 / 3 = 13653.3 gives
// 13653. A zero divisor gives all ones.
TEST(FixedPoint, MulDivKeepsTheLow32BitsOfTheFloor) {
    EXPECT_EQ(mulDiv(10, 3, 4096), 13653u);
    EXPECT_EQ(mulDiv(1ull << 31, 1, 4096), 0u);  // 2^43: low 32 bits
    EXPECT_EQ(mulDiv(1ull << 63, 1, 2), 0u);     // product taken modulo 2^64
    EXPECT_EQ(mulDiv(7, 0, 4096), 0xFFFFFFFFu);
}

// -7 / 2 truncates to -3, and the raw value -6000 (-1.46) has integer part -1, both toward zero.
TEST(FixedPoint, IntegerOperationsWrapWithoutUndefinedBehaviour) {
    const Fixed max = Fixed::fromRaw(INT32_MAX), min = Fixed::fromRaw(INT32_MIN);
    EXPECT_EQ((max + Fixed::fromRaw(1)).raw(), INT32_MIN);
    EXPECT_EQ((min - Fixed::fromRaw(1)).raw(), INT32_MAX);
    EXPECT_EQ((-min).raw(), INT32_MIN);
    EXPECT_EQ((min / -1).raw(), INT32_MIN);
    EXPECT_EQ((max * 2).raw(), -2);
    EXPECT_EQ((Fixed::fromRaw(-7) / 2).raw(), -3);
    EXPECT_EQ(Fixed::fromInt(3).raw(), 3 * 4096);
    EXPECT_EQ(Fixed::fromRaw(-6000).integer(), -1);
    EXPECT_LT(Fixed::fromRaw(-1), Fixed::fromRaw(0));
}
