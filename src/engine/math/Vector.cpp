/*
 * Fixed-point Vec3 methods and free helpers. The three normalizations differ in their square-root
 * start and reciprocal. normalized uses sqrtGuess, which writes the GTE's LZCS and LZCR, and the
 * table reciprocal. normalize uses the exact reciprocal, and normalizeFast the inverse square
 * root. toLocalSpace and toWorldSpace rotate about Y and leave y unchanged.
 */
#include "Vector.h"

#include "Reciprocal.h"
#include "SquareRoot.h"

namespace psyqo {

template <>
Vec3 Vec3::normalized() const {
    const Fixed squares = sumOfSquares(*this);
    // A zero vector, or one whose root rounds to 0, yields the zero vector instead of taking a
    // reciprocal of 0.
    if (squares.raw() == 0) return {};
    const int32_t length = fixedSqrt(squares.raw(), sqrtGuess(squares.raw()));
    if (length == 0) return {};
    return *this * Fixed::fromRaw(tableReciprocal(length));
}

template <>
void Vec3::normalize() {
    const Fixed squares = sumOfSquares(*this);
    const int32_t length = fixedSqrt(squares.raw(), squares.raw() / 2);
    *this *= Fixed::fromRaw(fixedReciprocal(length));
}

template <>
void Vec3::normalizeFast() {
    const Fixed squares = sumOfSquares(*this);
    // The doubled guess wraps like the console's 32-bit shift.
    const int32_t guess = int32_t(uint32_t(squares.raw()) << 1);
    *this *= Fixed::fromRaw(inverseSqrt(squares.raw(), guess));
}

template <>
Vec3::Scalar Vec3::length() const {
    const Fixed squares = sumOfSquares(*this);
    return Fixed::fromRaw(fixedSqrt(squares.raw(), squares.raw() / 2));
}

template <>
uint32_t Vec3::divideXZ(Scalar s) const {
    // A zero cell size means one cell holding everything.
    if (s.raw() == 0) return 0;
    auto cell = [s](Scalar c) { return uint16_t(gridCellOf(c.raw(), s.raw())); };
    // x's cell goes in the low 16 bits and z's in the high 16, each truncated to 16 bits.
    return uint32_t(cell(x)) | (uint32_t(cell(z)) << 16);
}

template <>
void Vec3::project(Scalar h, Vec2& out) const {
    const Scalar k = h / z;
    out = {x * k, y * k};
}

template <>
void Vec3::cross(const Vec3& a, const Vec3& b, Vec3& out) {
    // result is built first, so out may alias a or b.
    const Vec3 result{a.y * b.z - a.z * b.y, a.z * b.x - b.z * a.x, b.y * a.x - a.y * b.x};
    out = result;
}

template <>
Vec3 Vec3::cross(const Vec3& a, const Vec3& b) {
    Vec3 out;
    cross(a, b, out);
    return out;
}

}  // namespace psyqo

using psyqo::Vec3;

Fixed sumOfSquares(const Vec3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

Fixed distanceSquared(const Vec3& a, const Vec3& b) { return sumOfSquares(a - b); }

Vec3 toLocalSpace(const Vec3& p, const Vec3& origin, Angle angle) {
    const Vec3 d = p - origin;
    // A zero angle skips the lookups and only offsets.
    if (angle == 0) return d;
    const Fixed c = Fixed::fromRaw(fixedCos(angle)), s = Fixed::fromRaw(fixedSin(angle));
    return {d.x * c - d.z * s, d.y, d.x * s + d.z * c};
}

Vec3 toWorldSpace(const Vec3& p, const Vec3& origin, Angle angle) {
    if (angle == 0) return p + origin;
    // The lookups of the negated angle, which are not the mirror images of
    // the lookups of angle.
    const Angle negated = Angle(0u - uint32_t(angle));
    const Fixed c = Fixed::fromRaw(fixedCos(negated)), s = Fixed::fromRaw(fixedSin(negated));
    return {origin.x + p.x * c - p.z * s, origin.y + p.y, origin.z + p.x * s + p.z * c};
}
