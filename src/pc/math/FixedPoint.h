// Signed 32-bit fixed-point numbers, the console's number type: the pad's
// sticks answer in it and all game arithmetic is done in it.
// Products truncate toward zero and quotients floor their magnitude, exactly as
// the console code did: collision, animation and the camera depend on the last
// bit, so these are not interchangeable with other roundings.
#pragma once

#include <compare>
#include <cstdint>
#include <type_traits>

// The low 32 bits of floor(a * c / b), with a * c taken modulo 2^64. A zero
// divisor has no quotient; it answers all ones (the largest magnitude) so
// that callers get a defined, saturated value instead of a trap.
constexpr uint32_t mulDiv(uint64_t a, uint32_t b, uint32_t c) {
    if (b == 0) return 0xFFFFFFFFu;
    return uint32_t((a * c) / b);
}

namespace psyqo {

template <unsigned precisionBits = 12, typename T = int, T scale = T(T(1) << precisionBits)>
class FixedPoint {
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, int32_t>, "fixed point is 32-bit signed");
    static_assert(scale == (T(1) << precisionBits), "the scale is 2^precisionBits");

public:
    static constexpr unsigned kPrecision = precisionBits;
    static constexpr T kScale = scale;

    // The raw value: the number times 2^precisionBits.
    T value = 0;

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromRaw(T raw) {
        FixedPoint f;
        f.value = raw;
        return f;
    }
    // A whole number; wraps like the console's shift would.
    static constexpr FixedPoint fromInt(T whole) { return fromRaw(T(uint32_t(whole) << precisionBits)); }
    static constexpr FixedPoint one() { return fromRaw(scale); }

    constexpr T raw() const { return value; }
    // The integer part, truncated toward zero.
    constexpr T integer() const { return value / scale; }

    // The 64-bit product scaled down toward zero, kept as its low 32 bits.
    static constexpr T multiplyRaw(T a, T b) { return T(uint32_t((int64_t(a) * int64_t(b)) / scale)); }
    // sign(a) * sign(b) * floor(|a| * 2^P / |b|). A zero divisor saturates
    // toward the dividend's sign (0 / 0 is 0).
    static constexpr T divideRaw(T a, T b) {
        if (b == 0) return a == 0 ? 0 : (a > 0 ? T(INT32_MAX) : T(INT32_MIN));
        uint32_t magnitude = mulDiv(magnitudeOf(a), magnitudeOf(b), uint32_t(scale));
        bool negative = (a < 0) != (b < 0);
        return T(negative ? 0u - magnitude : magnitude);
    }

    constexpr FixedPoint operator+(FixedPoint o) const { return fromRaw(T(uint32_t(value) + uint32_t(o.value))); }
    constexpr FixedPoint operator-(FixedPoint o) const { return fromRaw(T(uint32_t(value) - uint32_t(o.value))); }
    constexpr FixedPoint operator-() const { return fromRaw(T(0u - uint32_t(value))); }
    constexpr FixedPoint operator*(FixedPoint o) const { return fromRaw(multiplyRaw(value, o.value)); }
    constexpr FixedPoint operator/(FixedPoint o) const { return fromRaw(divideRaw(value, o.value)); }
    // Scaling by a plain integer keeps the fraction bits (32-bit wrapping).
    constexpr FixedPoint operator*(T k) const { return fromRaw(T(uint32_t(value) * uint32_t(k))); }
    // Division by a plain integer truncates toward zero; a zero divisor
    // saturates like the fixed division.
    constexpr FixedPoint operator/(T k) const {
        if (k == 0) return fromRaw(divideRaw(value, 0));
        if (k == -1) return -*this;
        return fromRaw(value / k);
    }

    constexpr FixedPoint& operator+=(FixedPoint o) { return *this = *this + o; }
    constexpr FixedPoint& operator-=(FixedPoint o) { return *this = *this - o; }
    constexpr FixedPoint& operator*=(FixedPoint o) { return *this = *this * o; }
    constexpr FixedPoint& operator/=(FixedPoint o) { return *this = *this / o; }
    constexpr FixedPoint& operator*=(T k) { return *this = *this * k; }
    constexpr FixedPoint& operator/=(T k) { return *this = *this / k; }

    constexpr bool operator==(const FixedPoint&) const = default;
    constexpr auto operator<=>(const FixedPoint&) const = default;

private:
    static constexpr uint32_t magnitudeOf(T v) { return v < 0 ? 0u - uint32_t(v) : uint32_t(v); }
};

}  // namespace psyqo
