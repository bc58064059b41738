/*
 * Row-major 4.12 matrices with two product paths. fromAngles and multiply go through the GTE,
 * whose RT register holds the left factor and must be loaded first by loadRotation or fromAngles.
 * The other methods multiply in plain integers, truncating each product and wrapping each sum.
 * Entries passing through RT are cut to 16 bits.
 */
#include "Matrix33.h"

#include <pc/gte/Gte.h>

#include <cstddef>

namespace {
int32_t mul(int32_t a, int32_t b) { return Fixed::multiplyRaw(a, b); }
int32_t add(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

void loadRotation(const Matrix33& m) {
    // Each entry is narrowed to 16 bits, so values outside int16 wrap.
    for (std::size_t i = 0; i < 9; ++i) gte.RT[i] = int16_t(m.m[i]);
}
}  // namespace

void Matrix33::fromAngles(Matrix33& out, Angle a, Angle b) {
    // Zero angles return before RT is touched, so RT keeps whatever it held.
    if (a == 0 && b == 0) {
        out = identity();
        return;
    }
    const int32_t c = fixedCos(a), s = fixedSin(a);
    out = Matrix33{{c, 0, s, 0, 4096, 0, -s, 0, c}};
    if (b == 0) return;
    const int32_t c2 = fixedCos(b), s2 = fixedSin(b);
    const Matrix33 pitch{{4096, 0, 0, 0, c2, -s2, 0, s2, c2}};
    // RT takes the yaw, then multiply overwrites out with yaw times pitch.
    loadRotation(out);
    multiply(pitch, out);
}

void Matrix33::multiply(const Matrix33& a, Matrix33& out) {
    // Each column of a is loaded into V0 before the same column of out is written, which is why
    // out may be a.
    for (int j = 0; j < 3; ++j) {
        gte.VXY[0] = {int16_t(a.at(0, j)), int16_t(a.at(1, j))};
        gte.VZ[0] = int16_t(a.at(2, j));
        gte.mvmva(0, 0, 3, true, false);
        out.at(0, j) = gte.IR[1];
        out.at(1, j) = gte.IR[2];
        out.at(2, j) = gte.IR[3];
    }
    // V0 holds zero between uses.
    gte.VXY[0] = {};
    gte.VZ[0] = 0;
}

void Matrix33::transform(const Matrix33& m, const psyqo::Vec3& v, psyqo::Vec3& out) {
    const int32_t x = v.x.raw(), y = v.y.raw(), z = v.z.raw();
    int32_t r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = add(add(mul(x, m.at(row, 0)), mul(y, m.at(row, 1))), mul(z, m.at(row, 2)));
    out = psyqo::Vec3::fromRaw(r[0], r[1], r[2]);
}

void Matrix33::multiplyInto(const Matrix33& a, const Matrix33& b, Matrix33& out) {
    // result is a temporary, so out may alias a or b; entry (i, j) is row i of b times column j of
    // a.
    Matrix33 result;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.at(i, j) =
                add(add(mul(b.at(i, 0), a.at(0, j)), mul(b.at(i, 1), a.at(1, j))), mul(b.at(i, 2), a.at(2, j)));
    out = result;
}

Matrix33 Matrix33::multiplied(const Matrix33& a, const Matrix33& b) {
    Matrix33 out;
    multiplyInto(a, b, out);
    return out;
}

void Matrix33::scale(Matrix33& m, Fixed s) {
    for (int32_t& e : m.m) e = mul(e, s.raw());
}

void Matrix33::transformXY(const Matrix33& m, const psyqo::Vec3& v, psyqo::Vec2& out) {
    psyqo::Vec3 full;
    transform(m, v, full);
    out = {full.x, full.y};
}

Fixed Matrix33::transformZ(const Matrix33& m, const psyqo::Vec3& v) {
    return Fixed::fromRaw(add(add(mul(v.x.raw(), m.m[6]), mul(v.y.raw(), m.m[7])), mul(v.z.raw(), m.m[8])));
}

Fixed Matrix33::determinant(const Matrix33& m) {
    const int32_t* e = m.m;
    // Cofactor expansion along row 0, each product truncated. For the identity, t0 = 4096 and t1 =
    // t2 = 0, so the determinant is 4096.
    const int32_t t0 = mul(e[0], sub(mul(e[4], e[8]), mul(e[5], e[7])));
    const int32_t t1 = mul(e[1], sub(mul(e[8], e[3]), mul(e[5], e[6])));
    const int32_t t2 = mul(e[2], sub(mul(e[7], e[3]), mul(e[4], e[6])));
    return Fixed::fromRaw(add(sub(t0, t1), t2));
}

void generateRotationMatrix(Matrix33& out, Angle angle, int axis, const int32_t* table) {
    if (axis < 0 || axis > 2) return;
    out = generateRotationMatrix(angle, axis, table);
}

Matrix33 generateRotationMatrix(Angle angle, int axis, const int32_t* table) {
    // The sine is the cosine a quarter turn (512) earlier; the unsigned subtraction wraps, and
    // only the low 11 bits matter.
    const int32_t c = tableCosine(table, angle), s = tableCosine(table, Angle(uint32_t(angle) - 512u));
    switch (axis) {
        case 1:
            return Matrix33{{c, 0, -s, 0, 4096, 0, s, 0, c}};
        case 2:
            return Matrix33{{c, s, 0, -s, c, 0, 0, 0, 4096}};
        default:
            return Matrix33{{4096, 0, 0, 0, c, s, 0, -s, c}};
    }
}
