/*
 * Checks the fixed-point 3D vector helpers, whose raw components use 4096 for 1.0, against
 * double-precision lengths and angles. The tests cover wrapping arithmetic, normalisation of
 * short, long and random vectors, grid-cell division on x and z, conversion between local and
 * world space for an angle in 2048 steps per turn, cross products and perspective projection.
 * normalized runs through the emulated global gte, and one test reads back the registers it leaves
 * behind.
 */
#include <engine/math/Vector.h>

#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

using psyqo::Vec3;

namespace {
Vec3 v3(int32_t x, int32_t y, int32_t z) { return Vec3::fromRaw(x, y, z); }
double lengthOf(const Vec3& v) {
    // The length is measured in raw units and computed in double, so squares of large components
    // do not overflow.
    return std::sqrt(double(v.x.raw()) * v.x.raw() + double(v.y.raw()) * v.y.raw() + double(v.z.raw()) * v.z.raw());
}
}  // namespace

TEST(Vector, OperatorsWrapAndTruncate) {
    // Addition wraps: INT32_MAX + 1 gives INT32_MIN.
    EXPECT_EQ(v3(1, 2, 3) + v3(INT32_MAX, -2, 0), v3(INT32_MIN, 0, 3));
    // Multiplying by 0.5 (raw 2048) truncates toward zero, so -3 gives -1.
    EXPECT_EQ(v3(4096, -3, 8192) * Fixed::fromRaw(2048), v3(2048, -1, 4096));
    EXPECT_EQ(sumOfSquares(v3(4096, 4096, -4096)), Fixed::fromRaw(3 * 4096));
    // The sum of squares stays in fixed point: 40000² / 4096 = 390625 exactly.
    EXPECT_EQ(sumOfSquares(v3(-40000, 0, 0)), Fixed::fromRaw(390625));
    EXPECT_EQ(distanceSquared(v3(8192, 0, 0), v3(0, 0, 0)), Fixed::fromRaw(16384));
}

TEST(Vector, Normalized) {
    struct Case {
        Vec3 in, out;
    } cases[] = {
        {v3(4096, 0, 0), v3(4096, 0, 0)},
        {v3(3000, 4000, 0), v3(2458, 3277, 0)},
        {v3(-40000, 0, 0), v3(-4091, 0, 0)},  // below -32768 counts in full
        {v3(100, 0, 0), v3(4501, 0, 0)},      // short vectors come out long
        {v3(1, 0, 0), v3(0, 0, 0)},
        {v3(0, 0, 0), v3(0, 0, 0)},
    };
    // (3000, 4000) has length 5000, so the exact unit vector is (2457.6, 3276.8), which comes out
    // as (2458, 3277). The other cases show the result is not always of unit length: 100 gives
    // 4501 and a length of 1 gives zero.
    for (const Case& c : cases) {
        const Vec3 n = c.in.normalized();
        EXPECT_EQ(n, c.out) << n.x.raw() << ", " << n.y.raw() << ", " << n.z.raw();
    }
    const Vec3 v = v3(3000, 4000, 0);
    (void)v.normalized();
    // normalized does not change the vector it is called on.
    EXPECT_EQ(v, v3(3000, 4000, 0));
    // 6103 is 25,000,000 / 4096 truncated, the fixed-point sum of squares of (3000, 4000).
    EXPECT_EQ(gte.LZCS, 6103);  // the sum of squares and its count are left in the GTE
    EXPECT_EQ(gte.LZCR, Gte::lzcs(6103));
}

// Vectors about 22 to 64 units long have squared lengths in 2^21..2^24, where
// the square-root guess used to be far too small or negative.
TEST(Vector, NormalizedLongVectorsPointTheRightWay) {
    const Vec3 cases[] = {v3(0, 160000, 0), v3(0, 0, -185000), v3(131072, 0, 0), v3(200000, 0, 0),
                          v3(-100000, 100000, 0), v3(150000, -150000, 150000)};
    for (const Vec3& v : cases) {
        const Vec3 n = v.normalized();
        // scale is the length in whole units, so a raw component divided by it is the expected
        // unit component. 48 raw units is about 1.2% of 4096.
        const double scale = lengthOf(v) / 4096.0;
        EXPECT_NEAR(lengthOf(n), 4096, 48) << v.x.raw() << ", " << v.y.raw() << ", " << v.z.raw();
        EXPECT_NEAR(n.x.raw(), v.x.raw() / scale, 48);
        EXPECT_NEAR(n.y.raw(), v.y.raw() / scale, 48);
        EXPECT_NEAR(n.z.raw(), v.z.raw() / scale, 48);
    }
}

TEST(Vector, NormalizedOfRandomVectorsIsUnitLength) {
    // The fixed seed makes the 5000 vectors the same on every run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int32_t> component(-(1 << 17), 1 << 17);
    for (int i = 0; i < 5000; ++i) {
        const Vec3 v = v3(component(random), component(random), component(random));
        if (lengthOf(v) < 16384) continue;  // too short to keep fraction bits
        const Vec3 n = v.normalized();
        EXPECT_NEAR(lengthOf(n), 4096, 60) << v.x.raw() << ", " << v.y.raw() << ", " << v.z.raw();
        const double cosine = (double(n.x.raw()) * v.x.raw() + double(n.y.raw()) * v.y.raw() +
                               double(n.z.raw()) * v.z.raw()) /
                              (lengthOf(n) * lengthOf(v));
        // A cosine above 0.999 keeps the result within about 2.6 degrees of the input direction.
        EXPECT_GT(cosine, 0.999);
    }
}

TEST(Vector, NormalizeInPlaceAndLength) {
    Vec3 v = v3(3000, 4000, 0);
    // length returns fixed point, so 5000 raw is the length of (3000, 4000), as above.
    EXPECT_NEAR(v.length().raw(), 5000, 1);
    v.normalize();
    EXPECT_NEAR(v.x.raw(), 2458, 1);
    EXPECT_NEAR(v.y.raw(), 3277, 1);
    EXPECT_EQ(v.z.raw(), 0);

    Vec3 zero;
    zero.normalize();
    EXPECT_EQ(zero, Vec3());

    Vec3 longOne = v3(0, 0, -185000);
    longOne.normalize();
    EXPECT_NEAR(longOne.z.raw(), -4096, 48);

    Vec3 fast = v3(3000, 4000, 0);
    // normalizeFast is allowed two raw units of error, where normalize is allowed one.
    fast.normalizeFast();
    EXPECT_NEAR(fast.x.raw(), 2458, 2);
    EXPECT_NEAR(fast.y.raw(), 3277, 2);

    // A sum of squares past 2^30 doubles past 32 bits as the guess.
    Vec3 huge = v3(2100000, 0, 0);
    huge.normalizeFast();
    // Only the sign is checked: the result must still point along +x.
    EXPECT_GT(huge.x.raw(), 0);
}

TEST(Vector, DivideXZGivesGridCells) {
    auto unpack = [](uint32_t packed) { return std::pair<int16_t, int16_t>(int16_t(packed), int16_t(packed >> 16)); };
    const Fixed cell = Fixed::fromRaw(2 * 4096);
    // x 5.0 in 2.0 cells gives cell 2 and z -3.0 gives cell -2, so a negative quotient goes down
    // rather than toward zero. x is packed into the low 16 bits and z into the high 16 bits.
    EXPECT_EQ(unpack(v3(5 * 4096, 0, -3 * 4096).divideXZ(cell)), (std::pair<int16_t, int16_t>(2, -2)));
    EXPECT_EQ(unpack(v3(-1, 77, 1).divideXZ(cell)), (std::pair<int16_t, int16_t>(0, 0)));  // the magnitude floors first
    // -4097 raw is just past -1.0 and lands in cell -1, while -1 raw lands in cell 0.
    EXPECT_EQ(unpack(v3(-4097, 77, 1).divideXZ(cell)), (std::pair<int16_t, int16_t>(-1, 0)));
    EXPECT_EQ(unpack(v3(4096, 0, 4096).divideXZ(Fixed::fromRaw(-4096))), (std::pair<int16_t, int16_t>(-1, -1)));
    // A zero cell size has a single cell.
    EXPECT_EQ(v3(123456, 0, -987654).divideXZ(Fixed()), 0u);
    // The extremes stay defined.
    (void)v3(INT32_MIN, 0, INT32_MAX).divideXZ(Fixed::fromRaw(1));
    (void)v3(INT32_MIN, 0, INT32_MIN).divideXZ(Fixed::fromRaw(-1));
}

TEST(Vector, LocalAndWorldSpace) {
    const Vec3 origin = v3(1000, 2000, 3000);
    // At angle 0 the conversions are plain subtraction and addition of the origin.
    EXPECT_EQ(toLocalSpace(v3(1500, 2500, 3500), origin, 0), v3(500, 500, 500));
    EXPECT_EQ(toWorldSpace(v3(500, 500, 500), origin, 0), v3(1500, 2500, 3500));

    // A quarter turn (512) takes local +x to world -z, and toLocalSpace turns it back exactly.
    const Vec3 world = toWorldSpace(v3(4096, 0, 0), Vec3(), 512);
    EXPECT_EQ(world, v3(0, 0, -4096));
    EXPECT_EQ(toLocalSpace(world, Vec3(), 512), v3(4096, 0, 0));

    const Vec3 turned = toWorldSpace(v3(4096, 7, 0), origin, 1024);
    // A half turn (1024) negates the x and z of the offset but leaves y: (4096, 7, 0) becomes
    // (-4096, 7, 0) before the origin is added.
    EXPECT_EQ(turned, v3(1000 - 4096, 2007, 3000));
}

TEST(Vector, CrossAndProject) {
    // x cross y gives z, and swapping the operands gives -z.
    EXPECT_EQ(Vec3::cross(v3(4096, 0, 0), v3(0, 4096, 0)), v3(0, 0, 4096));
    EXPECT_EQ(Vec3::cross(v3(0, 4096, 0), v3(4096, 0, 0)), v3(0, 0, -4096));
    Vec3 a = v3(0, 0, 4096);
    Vec3::cross(a, v3(4096, 0, 0), a);  // out may be an operand
    EXPECT_EQ(a, v3(0, 4096, 0));

    psyqo::Vec2 screen;
    // Projection scales x and y by the given distance over z: 1.0 · 1.0 / 2.0 = 0.5 (2048) and 0.5
    // · 1.0 / 2.0 = 0.25 (1024).
    v3(4096, 2048, 8192).project(Fixed::fromRaw(4096), screen);
    EXPECT_EQ(screen.x.raw(), 2048);
    EXPECT_EQ(screen.y.raw(), 1024);
}
