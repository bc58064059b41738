/*
 * Checks the fixed-point trigonometry helpers against double-precision references. Cosine and sine
 * use 2048 steps per turn with 4096 as 1.0, and atan2 answers in 65536 steps per turn. The tests
 * cover the cosine table and its generator, the lookups and angle wrapping, the arctangent table
 * and the atan2 built on it, and 2D rotation of a point into a packed pair of 16-bit values. No
 * test keeps state, and each reads the global tables or calls the functions directly.
 */
#include <engine/math/Trigonometry.h>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <numbers>

TEST(Trigonometry, CosineTableHoldsTheRecurrence) {
    struct Entry {
        int index;
        int32_t value;
    } entries[] = {{0, 4096},  {1, 4095},  {64, 4017}, {128, 3783}, {256, 2892},
                   {384, 1558}, {448, 787}, {500, 137}, {510, 11},   {511, 0}};
    // Entry 511 is 0 although the exact value is about 12.6 (4096 · sin(2π/2048)), which stays
    // inside the low drift allowed below.
    for (const Entry& e : entries) EXPECT_EQ(cosineTable[e.index], e.value) << "entry " << e.index;

    // It drifts low, never high, and by at most 15 units.
    for (int n = 0; n < kCosineTableSize - 1; ++n) {
        // Index n is the angle n · 2π / 2048 scaled by 4096, so the table spans a quarter turn,
        // and each checked entry must lie no more than one unit above and sixteen units below that
        // value.
        const double exact = std::cos(n * 2 * std::numbers::pi / 2048) * 4096;
        EXPECT_LE(cosineTable[n], exact + 1) << n;
        EXPECT_GE(cosineTable[n], exact - 16) << n;
    }

    std::array<int32_t, kCosineTableSize> regenerated{};
    // Precision 12 means a scale of 1 << 12 = 4096, so the shipped table and the generator must
    // agree entry for entry.
    generateCosineTable(regenerated.data(), 12);
    EXPECT_EQ(regenerated, cosineTable);
}

TEST(Trigonometry, GeneratedTableScalesWithPrecision) {
    std::array<int32_t, kCosineTableSize> full{}, ten{}, wide{};
    // The precision is the bit count of the scale, so entry 0 is exactly 1 << precision, as
    // checked next.
    generateCosineTable(full.data(), 24);
    generateCosineTable(ten.data(), 10);
    generateCosineTable(wide.data(), 26);
    EXPECT_EQ(full[0], 1 << 24);
    EXPECT_EQ(full[1], 16777137);
    EXPECT_EQ(full[511], 0);
    for (int n = 0; n < kCosineTableSize; ++n) {
        // Entry by entry, the 10-bit table equals the 24-bit one shifted right by 14, and the
        // 26-bit table equals it times 4.
        EXPECT_EQ(ten[n], full[n] >> 14);
        EXPECT_EQ(wide[n], full[n] * 4);
    }
}

TEST(Trigonometry, CosineAndSineLookups) {
    struct Case {
        Angle a;
        int32_t value;
    };
    // Angles outside 0..2047 reduce modulo 2048: -1 reads as 2047, INT32_MAX as 2047, INT32_MIN as
    // 0 and 2048 · 5 + 1024 as 1024, giving -4096.
    const Case cosines[] = {{0, 4096},    {512, 0},          {1024, -4096},     {1536, 0},
                            {2047, 4096}, {1, 4095},         {-1, 4096},        {2048, 4096},
                            {256, 2892},  {INT32_MIN, 4096}, {INT32_MAX, 4096}, {2048 * 5 + 1024, -4096}};
    for (const Case& c : cosines) EXPECT_EQ(fixedCos(c.a), c.value) << "cos " << c.a;
    const Case sines[] = {{0, 0}, {512, 4096}, {1024, 0}, {1536, -4096}, {-512, -4096}, {INT32_MIN, 0}};
    for (const Case& c : sines) EXPECT_EQ(fixedSin(c.a), c.value) << "sin " << c.a;

    // The mirrored quadrants read one entry off the exact mirror.
    EXPECT_EQ(fixedCos(513), -cosineTable[510]);
    EXPECT_EQ(fixedCos(1025), -cosineTable[1]);
    EXPECT_EQ(fixedCos(1537), cosineTable[510]);

    // Over two full turns in both directions, sine equals cosine a quarter turn (512 steps)
    // earlier, and every cosine stays within 30 units of the exact value.
    for (Angle a = -4096; a <= 4096; ++a) {
        EXPECT_EQ(fixedSin(a), fixedCos(a - 512)) << a;
        EXPECT_NEAR(fixedCos(a), std::cos(a * 2 * std::numbers::pi / 2048) * 4096, 30) << a;
    }
}

TEST(Trigonometry, WrapAngle) {
    struct Case {
        Angle in, out;
    } cases[] = {
        {0, 0},        {1024, 1024},   {1025, -1023},  {-1024, -1024}, {-1025, 1023},     {3072, 1024},
        {-3072, -1024}, {-3073, 1023}, {2048, 0},      {4095, -1},      {INT32_MAX, -1}, {INT32_MIN, 0},
        {INT32_MIN + 1, 1},
    };
    // Results lie in -1024..1024, with both ends kept as given (3072 gives 1024, -3072 gives
    // -1024). One step past either end wraps, so 1025 gives -1023. The 32-bit extremes reduce
    // modulo 2048: INT32_MAX gives -1 and INT32_MIN + 1 gives 1.
    for (const Case& c : cases) EXPECT_EQ(wrapAngle(c.in), c.out) << c.in;
}

TEST(Trigonometry, AtanTableEntries) {
    EXPECT_EQ(atanTable[0][0], 325);
    EXPECT_EQ(atanTable[32][0], 162);
    for (int row = 0; row < kAtanRows; ++row) {
        for (int column = 0; column < kAtanColumns; ++column) {
            // Row r is x = r + 32 and column c is y = c + 1. Each entry is the angle of (x, y) in
            // 65536ths of a turn, floored, and is zero where y >= x. For atanTable[0][0], y = 1
            // and x = 32: atan(1/32) / 2π · 65536 = 325.8, floored to 325.
            const int x = row + 32, y = column + 1;
            const long double turns = std::atan2((long double)y, (long double)x) / (2 * std::numbers::pi_v<long double>);
            const int expected = y < x ? int(std::floor(turns * 65536)) : 0;
            EXPECT_EQ(atanTable[row][column], expected) << "y " << y << " x " << x;
        }
    }
}

TEST(Trigonometry, Atan2) {
    struct Case {
        int32_t y, x, angle;
    } cases[] = {
        {0, 0, 0},           {1, 1, 0x2000},          {1, 0, 0x4000},           {0, -1, 0x8000},
        {-1, 0, -0x4000},    {-1, -1, 0xA000},        {0, 1, 0},                {1, -1, 0x6000},
        {-1, 1, -0x2000},    {1, 32, 325},            {100000, 100000, 0x2000},
        // The most negative inputs fold like any other instead of looping.
        {INT32_MIN, 0, -0x4000}, {0, INT32_MIN, 0x8000}, {INT32_MIN, INT32_MIN, 0xA000},
        {INT32_MAX, INT32_MIN, 0x6000}, {INT32_MIN, INT32_MAX, -0x2000},
    };
    // Results run from -0x4000 to 0xC000 instead of symmetrically, so (-1, -1) gives 0xA000 rather
    // than -0x6000, and (0, 0) gives 0.
    for (const Case& c : cases) EXPECT_EQ(fixedAtan2(c.y, c.x), c.angle) << c.y << ", " << c.x;
}

TEST(Trigonometry, Atan2FollowsTheTrueAngleEverywhere) {
    // A sweep over magnitudes from tiny to the full 32-bit range; under the
    // sanitizers this also proves no table read leaves the table.
    const int32_t magnitudes[] = {1, 7, 31, 32, 63, 64, 65, 1000, 4096, 123456, 1 << 24, INT32_MAX - 3, INT32_MAX};
    for (int32_t m : magnitudes) {
        for (int step = 0; step < 256; ++step) {
            const double theta = step * 2 * std::numbers::pi / 256;
            // Each magnitude is sampled at 256 evenly spaced angles on a circle of that radius.
            const int32_t x = int32_t(std::lround(std::cos(theta) * m));
            const int32_t y = int32_t(std::lround(std::sin(theta) * m));
            const int32_t angle = fixedAtan2(y, x);
            // Every result, even for tiny inputs, lies between a quarter turn below zero and three
            // quarters above.
            EXPECT_GE(angle, -0x4000);
            EXPECT_LE(angle, 0xC000);
            if (m < 1000) continue;  // rounding of the inputs dominates
            // The table resolves y to about 1/32 of x.
            double expected = std::atan2(double(y), double(x)) / (2 * std::numbers::pi) * 65536;
            // The error is folded into -32768..32767 so a result near the wrap point is not
            // counted as a full turn off. The bound of 350 is about 1.9 degrees.
            double diff = std::fmod(angle - expected + 65536 * 1.5, 65536) - 32768;
            EXPECT_LE(std::fabs(diff), 350) << y << ", " << x << " -> " << angle;
        }
    }
}

TEST(Trigonometry, RotatePoint2D) {
    // The packed result holds x in the low 16 bits and y in the high 16 bits, both signed.
    auto unpack = [](uint32_t packed) { return std::pair<int16_t, int16_t>(int16_t(packed), int16_t(packed >> 16)); };
    EXPECT_EQ(unpack(rotatePoint2D(10, 0, 100, 50, 0)), (std::pair<int16_t, int16_t>(110, 50)));
    // A quarter turn (512) takes the offset (10, 0) to (0, 10) about the centre (100, 50), landing
    // at (100, 60).
    EXPECT_EQ(unpack(rotatePoint2D(10, 0, 100, 50, 512)), (std::pair<int16_t, int16_t>(100, 60)));
    EXPECT_EQ(unpack(rotatePoint2D(10, 0, 100, 50, 1024)), (std::pair<int16_t, int16_t>(90, 50)));
    // 45 degrees: 10 * 2892 / 4096 = 7.06 rounds to 7, and away from zero below.
    EXPECT_EQ(unpack(rotatePoint2D(10, 0, 0, 0, 256)), (std::pair<int16_t, int16_t>(7, 7)));
    EXPECT_EQ(unpack(rotatePoint2D(-10, 0, 0, 0, 256)), (std::pair<int16_t, int16_t>(-7, -7)));
    EXPECT_EQ(unpack(rotatePoint2D(1, 1, 0, 0, 256)), (std::pair<int16_t, int16_t>(0, 1)));  // 0 and 1.41
    // x and y are taken as 16-bit.
    EXPECT_EQ(unpack(rotatePoint2D(0x10005, 0, 0, 0, 0)), (std::pair<int16_t, int16_t>(5, 0)));
}
