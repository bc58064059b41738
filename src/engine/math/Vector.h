// Fixed-point vectors: world positions, directions and velocities.
#pragma once

#include "FixedPoint.h"
#include "Trigonometry.h"

#include <cstdint>

// The grid cell of one coordinate for a cell size (both 4.12): the fixed
// quotient (its magnitude floored) shifted down arithmetically, so cells left
// of 0 start at -1. The game's collision and the data writer's grid builder
// both place faces and points with it, so that they agree.
constexpr int16_t gridCellOf(int32_t coordinate, int32_t cellSize) {
    if (cellSize == 0) return 0;
    return int16_t(Fixed::divideRaw(coordinate, cellSize) >> 12);
}

namespace psyqo {

template <unsigned N, unsigned precisionBits = 12, typename T = int>
struct Vector;

template <unsigned precisionBits, typename T>
struct Vector<2, precisionBits, T> {
    using Scalar = FixedPoint<precisionBits, T>;
    Scalar x, y;

    constexpr bool operator==(const Vector&) const = default;
};

template <unsigned precisionBits, typename T>
struct Vector<3, precisionBits, T> {
    using Scalar = FixedPoint<precisionBits, T>;
    Scalar x, y, z;

    static constexpr Vector fromRaw(T rx, T ry, T rz) {
        return Vector{Scalar::fromRaw(rx), Scalar::fromRaw(ry), Scalar::fromRaw(rz)};
    }

    // Component-wise, 32-bit wrapping.
    constexpr Vector operator+(const Vector& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector operator-(const Vector& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector operator-() const { return {-x, -y, -z}; }
    constexpr Vector& operator+=(const Vector& o) { return *this = *this + o; }
    constexpr Vector& operator-=(const Vector& o) { return *this = *this - o; }
    // Each component times s, truncated toward zero.
    constexpr Vector operator*(Scalar s) const { return {x * s, y * s, z * s}; }
    constexpr Vector& operator*=(Scalar s) { return *this = *this * s; }

    constexpr bool operator==(const Vector&) const = default;

    // A unit vector in the same direction through the table reciprocal; the
    // zero vector (and one too short to have a length) gives zero.
    Vector normalized() const;
    // In place through the exact reciprocal of the length.
    void normalize();
    // In place through the inverse square root.
    void normalizeFast();
    Scalar length() const;
    // The integer parts of x / s and z / s as 16-bit values, x in the low half
    // and z in the high half: the grid cell of a point for cell size s.
    uint32_t divideXZ(Scalar s) const;
    // (x, y) scaled by h / z.
    void project(Scalar h, Vector<2, precisionBits, T>& out) const;

    static void cross(const Vector& a, const Vector& b, Vector& out);
    static Vector cross(const Vector& a, const Vector& b);
};

using Vec2 = Vector<2, 12, int>;
using Vec3 = Vector<3, 12, int>;

template <>
Vec3 Vec3::normalized() const;
template <>
void Vec3::normalize();
template <>
void Vec3::normalizeFast();
template <>
Vec3::Scalar Vec3::length() const;
template <>
uint32_t Vec3::divideXZ(Scalar s) const;
template <>
void Vec3::project(Scalar h, Vec2& out) const;
template <>
void Vec3::cross(const Vec3& a, const Vec3& b, Vec3& out);
template <>
Vec3 Vec3::cross(const Vec3& a, const Vec3& b);

}  // namespace psyqo

static_assert(sizeof(psyqo::Vec3) == 12 && std::is_standard_layout_v<psyqo::Vec3>);

// trunc(x*x) + trunc(y*y) + trunc(z*z), 32-bit wrapping sum.
Fixed sumOfSquares(const psyqo::Vec3& v);
// sumOfSquares of a - b.
Fixed distanceSquared(const psyqo::Vec3& a, const psyqo::Vec3& b);

// World point p in the frame of an object at origin turned about Y by angle,
// and back.
psyqo::Vec3 toLocalSpace(const psyqo::Vec3& p, const psyqo::Vec3& origin, Angle angle);
psyqo::Vec3 toWorldSpace(const psyqo::Vec3& p, const psyqo::Vec3& origin, Angle angle);
