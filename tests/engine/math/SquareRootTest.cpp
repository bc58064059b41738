/*
 * Checks fixedSqrt, which returns the integer square root of a × 4096 (sqrt(a) in 4.12) from a
 * caller's guess, along with sqrtGuess and inverseSqrt. sampleInputs collects powers of two, their
 * neighbours and a dense band. The tests require the true root within 1 for every guess. They also
 * require the same rounding as consoleSqrt wherever it produces a value.
 */
#include <engine/math/SquareRoot.h>

#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The Babylonian iteration exactly as written for the console, 32-bit
// quotients and all; nullopt where a quotient leaves the signed 32-bit range
// (the inputs for which that version goes wrong).
std::optional<int32_t> consoleSqrt(int32_t a, int32_t g) {
    // For a = 4096, g = 1024: lo = 16384. Then mid 8704 gives lo 1927, mid 5315 gives 3156, mid
    // 4235 gives 3961, and mid 4098 gives 4094. Finally mid 4096 gives 4096 and the loop stops,
    // returning 4096.
    if (a < 2) return 0;
    const uint64_t n = uint64_t(a) * 4096;
    auto quotient = [n](int64_t divisor) -> std::optional<int64_t> {
        const uint64_t q = n / uint64_t(divisor < 0 ? -divisor : divisor);
        if (q > uint64_t(INT32_MAX)) return std::nullopt;
        return int64_t(q);
    };
    // A guess of zero or below would divide by zero or by a negative, so it is excluded as
    // uncomparable.
    if (g <= 0) return std::nullopt;
    auto lo = quotient(g);
    if (!lo) return std::nullopt;
    int64_t hi = g;
    while (std::llabs(*lo - hi) > 1) {
        const int64_t mid = (*lo + hi) / 2;
        hi = mid;
        lo = quotient(mid);
        if (!lo) return std::nullopt;
    }
    return int32_t(hi);
}

std::vector<int32_t> sampleInputs() {
    std::vector<int32_t> values = {2, 3, 4, 5, 100, 4095, 4096, 4097, 8192, INT32_MAX, INT32_MAX - 1};
    for (int bit = 1; bit < 31; ++bit) {
        const int32_t p = int32_t(1u << bit);
        for (int32_t v : {p - 1, p, p + 1, p + p / 3})
            if (v >= 2) values.push_back(v);
    }
    // Dense over 2^21..2^24, where the guess is far too small or wraps negative.
    for (int32_t v = 1 << 21; v <= (1 << 24); v += 4099) values.push_back(v);
    return values;
}

}  // namespace

TEST(SquareRoot, ValuesBelowTwoHaveRootZero) {
    for (int32_t a : {INT32_MIN, -4096, -1, 0, 1})
        for (int32_t g : {0, 1, -5, 1024, INT32_MAX}) EXPECT_EQ(fixedSqrt(a, g), 0) << a << " guess " << g;
}

TEST(SquareRoot, GuessAndRootExamples) {
    struct Case {
        int32_t a, guess, root;
    } cases[] = {{4096, 1024, 4096}, {8192, 512, 5792}, {1 << 24, 1 << 30, 262144}, {2, 1 << 21, 91}};
    for (const Case& c : cases) {
        EXPECT_EQ(sqrtGuess(c.a), c.guess) << c.a;
        // sqrtGuess leaves its input in LZCS and the leading-zero count in LZCR.
        EXPECT_EQ(gte.LZCS, c.a);
        EXPECT_EQ(gte.LZCR, Gte::lzcs(c.a));
        EXPECT_EQ(fixedSqrt(c.a, c.guess), c.root) << c.a;
    }
    EXPECT_EQ(fixedSqrt(4096, 1024), 4096);
}

TEST(SquareRoot, IsTheTrueNonNegativeRootForEveryInputAndGuess) {
    for (int32_t a : sampleInputs()) {
        const double exact = std::sqrt(double(a) * 4096.0);
        // Guesses of 0, negative and extreme values must still give a non-negative root within 1.
        for (int32_t g : {sqrtGuess(a), a / 2, 1, 0, -7, INT32_MAX, INT32_MIN}) {
            const int32_t root = fixedSqrt(a, g);
            EXPECT_GE(root, 0) << a << " guess " << g;
            EXPECT_NEAR(root, exact, 1.0) << a << " guess " << g;
        }
    }
}

TEST(SquareRoot, RoundsLikeTheConsoleWhereverThatWorked) {
    int compared = 0;
    for (int32_t a : sampleInputs()) {
        for (int32_t g : {sqrtGuess(a), a / 2}) {
            const auto expected = consoleSqrt(a, g);
            if (!expected) continue;
            ++compared;
            EXPECT_EQ(fixedSqrt(a, g), *expected) << a << " guess " << g;
        }
    }
    // This guards against the skip leaving too few comparisons to mean anything.
    EXPECT_GT(compared, 100);
}

TEST(SquareRoot, InverseSquareRoot) {
    // inverseSqrt(a, guess) gives 1/sqrt(a) in 4.12: a = 4.0 gives 0.5, which is 2048.
    EXPECT_EQ(inverseSqrt(4096, 4096), 4096);
    EXPECT_EQ(inverseSqrt(4096, 8192), -4096);  // Newton from too far settles on the negative root
    EXPECT_EQ(inverseSqrt(1024, 8192), 8192);
    EXPECT_EQ(inverseSqrt(4 * 4096, 2048), 2048);
    // A guess whose reciprocal is 0 no longer divides by zero.
    EXPECT_EQ(inverseSqrt(4 * 4096, 1 << 25), 2048);
    EXPECT_EQ(inverseSqrt(4 * 4096, INT32_MIN), 2048);
    EXPECT_EQ(inverseSqrt(INT32_MAX, INT32_MAX), 5);  // 1 / 2^9.5 in 4.12
}
