/*
 * Checks Matrix33 construction, products and transforms against exact 4.12 results, where 4096 is
 * 1.0 and an Angle of 1024 is a half turn. Some operations run through the gte register object.
 * Those tests set gte.RT and gte.FLAG first and read the registers afterwards, so their results
 * follow the GTE's saturation and shifting. The multiplied, multiplyInto, scale and determinant
 * tests check only the returned values.
 */
#include <engine/math/Matrix33.h>

#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

using psyqo::Vec3;

namespace {
// Entries are row-major, so at(r, c) reads m[r * 3 + c].
Matrix33 rows(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h, int32_t i) {
    return Matrix33{{a, b, c, d, e, f, g, h, i}};
}
// Narrows each entry to 16 bits, so a matrix compares directly with gte.RT.
GteMatrix asGte(const Matrix33& m) {
    GteMatrix r{};
    for (int i = 0; i < 9; ++i) r[size_t(i)] = int16_t(m.m[i]);
    return r;
}
}  // namespace

TEST(Matrix33, FromAngles) {
    struct Case {
        Angle yaw, pitch;
        Matrix33 expected;
    } cases[] = {
        {0, 0, Matrix33::identity()},
        {512, 0, rows(0, 0, 4096, 0, 4096, 0, -4096, 0, 0)},
        {0, 512, rows(4096, 0, 0, 0, 0, -4096, 0, 4096, 0)},
        {512, 512, rows(0, 4096, 0, 0, 0, -4096, -4096, 0, 0)},
        {1024, 0, rows(-4096, 0, 0, 0, 4096, 0, 0, 0, -4096)},
    };
    for (const Case& c : cases) {
        Matrix33 out;
        Matrix33::fromAngles(out, c.yaw, c.pitch);
        EXPECT_EQ(out, c.expected) << c.yaw << ", " << c.pitch;
    }

    // With a pitch the yaw matrix stays in RT.
    Matrix33 out;
    Matrix33::fromAngles(out, 512, 256);
    Matrix33 yaw;
    Matrix33::fromAngles(yaw, 512, 0);
    EXPECT_EQ(gte.RT, asGte(yaw));
    EXPECT_EQ(gte.getV(0), GteVertex{});  // V0 is back to zero
    // A product of rotations should have determinant 1.0. The tolerance of 8 absorbs rounding in
    // the table-driven entries.
    EXPECT_NEAR(Matrix33::determinant(out).raw(), 4096, 8);
}

TEST(Matrix33, MultiplyRunsThroughTheGte) {
    // multiply forms RT × a. Row 0 of RT adds a's rows 0 and 1, so 20000 + 20000 saturates to
    // 32767 and sets FLAG, while 1 + 3 gives 4.
    gte.RT = {4096, 4096, 0, 0, 4096, 0, 0, 0, 4096};
    gte.FLAG = 0;
    Matrix33 a = rows(20000, 1, 2, 20000, 3, 4, 0, 5, 6);
    Matrix33::multiply(a, a);  // out may be the input
    EXPECT_EQ(a.at(0, 0), 32767);  // saturated, not 40000
    EXPECT_EQ(a.at(1, 0), 20000);
    EXPECT_EQ(a.at(0, 1), 4);
    EXPECT_EQ(a.at(2, 2), 6);
    EXPECT_NE(gte.FLAG & 0x81000000u, 0u);

    // One shift of the whole sum, rounding down: (1 + 1 + 1) * 2048 / 4096.
    gte.RT = {1, 1, 1, 0, 0, 0, 0, 0, 0};
    Matrix33 b = rows(2048, 0, 0, 2048, 0, 0, 2048, 0, 0);
    Matrix33 out;
    Matrix33::multiply(b, out);
    EXPECT_EQ(out.at(0, 0), 1);
    gte.RT = {-1, 0, 0, 0, 0, 0, 0, 0, 0};
    Matrix33::multiply(rows(1, 0, 0, 0, 0, 0, 0, 0, 0), out);
    EXPECT_EQ(out.at(0, 0), -1);  // floor, not toward zero
}

TEST(Matrix33, TransformTruncatesEachProduct) {
    // In row 0, each product 2048 × -1 shifts to 0 when truncated toward zero, giving x = 0. A
    // single floor shift of the sum would give -1. Row 2 gives 0 + 2048 = 2048.
    const Matrix33 m = rows(2048, 2048, 0, 0, 4096, 0, -2048, 0, 2048);
    Vec3 v = Vec3::fromRaw(-1, -1, 4096);
    Matrix33::transform(m, v, v);  // out may be the input
    EXPECT_EQ(v, Vec3::fromRaw(0, -1, 2048));

    psyqo::Vec2 xy;
    // transformXY uses rows 0 and 1, and transformZ uses row 2: -2048 × 4096 + 2048 × 4096 = 0.
    Matrix33::transformXY(m, Vec3::fromRaw(4096, 0, 4096), xy);
    EXPECT_EQ(xy.x.raw(), 2048);
    EXPECT_EQ(xy.y.raw(), 0);
    EXPECT_EQ(Matrix33::transformZ(m, Vec3::fromRaw(4096, 0, 4096)).raw(), 0);
}

TEST(Matrix33, IntegerProductScaleAndDeterminant) {
    const Matrix33 yaw = generateRotationMatrix(512, 1, cosineTable.data());
    const Matrix33 pitch = generateRotationMatrix(512, 0, cosineTable.data());
    // out = B x A.
    EXPECT_EQ(Matrix33::multiplied(Matrix33::identity(), yaw), yaw);
    EXPECT_EQ(Matrix33::multiplied(pitch, yaw), rows(0, 4096, 0, 0, 0, 4096, 4096, 0, 0));
    Matrix33 out;
    Matrix33::multiplyInto(yaw, pitch, out);
    EXPECT_EQ(out, rows(0, 0, -4096, 4096, 0, 0, 0, -4096, 0));

    Matrix33 half = Matrix33::identity();
    Matrix33::scale(half, Fixed::fromRaw(2048));
    EXPECT_EQ(half, rows(2048, 0, 0, 0, 2048, 0, 0, 0, 2048));
    // Halving every axis gives a determinant of 0.5³ = 0.125, which is 512 raw.
    EXPECT_EQ(Matrix33::determinant(half).raw(), 512);
    EXPECT_EQ(Matrix33::determinant(Matrix33::identity()).raw(), 4096);
    EXPECT_EQ(Matrix33::determinant(yaw).raw(), 4096);
}

TEST(Matrix33, RotationMatrixLayouts) {
    struct Case {
        int axis;
        Matrix33 expected;
    } cases[] = {
        {0, rows(4096, 0, 0, 0, 0, 4096, 0, -4096, 0)},
        {1, rows(0, 0, -4096, 0, 4096, 0, 4096, 0, 0)},
        {2, rows(0, 4096, 0, -4096, 0, 0, 0, 0, 4096)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(generateRotationMatrix(512, c.axis, cosineTable.data()), c.expected) << c.axis;
        Matrix33 out;
        generateRotationMatrix(out, 512, c.axis, cosineTable.data());
        EXPECT_EQ(out, c.expected) << c.axis;
    }
    // Another axis: the returning form takes X, the writing form leaves out alone.
    EXPECT_EQ(generateRotationMatrix(512, 7, cosineTable.data()), cases[0].expected);
    Matrix33 untouched = rows(1, 2, 3, 4, 5, 6, 7, 8, 9);
    generateRotationMatrix(untouched, 512, 7, cosineTable.data());
    EXPECT_EQ(untouched, rows(1, 2, 3, 4, 5, 6, 7, 8, 9));
}
