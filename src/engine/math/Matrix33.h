// 3x3 fixed-point matrices: rotations of objects, joints and the camera.
#pragma once

#include "FixedPoint.h"
#include "Trigonometry.h"
#include "Vector.h"

#include <cstdint>

// Nine 4.12 values row by row; applied to column vectors (x' = m0 x + m1 y +
// m2 z). Matrices that pass through the GTE keep their entries in 16 bits.
struct Matrix33 {
    int32_t m[9] = {};

    static constexpr Matrix33 identity() { return Matrix33{{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}}; }

    constexpr int32_t& at(int row, int column) { return m[row * 3 + column]; }
    constexpr int32_t at(int row, int column) const { return m[row * 3 + column]; }
    constexpr bool operator==(const Matrix33&) const = default;

    // Yaw a about Y (on the left) times pitch b about X. Leaves the yaw matrix
    // in the GTE's RT when b is not 0.
    static void fromAngles(Matrix33& out, Angle a, Angle b);
    // out = RT x A through the GTE (RT as the caller loaded it); out may be A.
    static void multiply(const Matrix33& a, Matrix33& out);
    // out = M v in integer maths, each product truncated; out may be v.
    static void transform(const Matrix33& m, const psyqo::Vec3& v, psyqo::Vec3& out);

    // out = B x A with every product truncated.
    static void multiplyInto(const Matrix33& a, const Matrix33& b, Matrix33& out);
    static Matrix33 multiplied(const Matrix33& a, const Matrix33& b);
    static void scale(Matrix33& m, Fixed s);
    // Rows 0 and 1 times v.
    static void transformXY(const Matrix33& m, const psyqo::Vec3& v, psyqo::Vec2& out);
    // Row 2 times v.
    static Fixed transformZ(const Matrix33& m, const psyqo::Vec3& v);
    static Fixed determinant(const Matrix33& m);
};
static_assert(sizeof(Matrix33) == 36);

// A rotation about one axis read from a cosine table. The first form writes
// nothing for an axis other than 0, 1, 2; the second treats it as X.
void generateRotationMatrix(Matrix33& out, Angle angle, int axis, const int32_t* table);
Matrix33 generateRotationMatrix(Angle angle, int axis, const int32_t* table);
