// Signed fixed-point numbers, the number type of all game arithmetic: a
// FixedPoint<12, int, 4096> holds 4096 for 1.0. Only the raw value and
// comparison live here so far; the arithmetic rules come with the maths code.
#pragma once

#include <cstdint>

namespace psyqo {

template <unsigned Precision = 12, typename Storage = int, Storage Scale = Storage(1) << Precision>
class FixedPoint {
public:
    static_assert(Scale == Storage(1) << Precision, "the scale is one in this precision");
    static constexpr unsigned precision = Precision;
    static constexpr Storage scale = Scale;

    constexpr FixedPoint() = default;
    static constexpr FixedPoint fromRaw(Storage raw) {
        FixedPoint f;
        f.value = raw;
        return f;
    }
    constexpr Storage raw() const { return value; }

    constexpr bool operator==(const FixedPoint&) const = default;

private:
    Storage value = 0;
};

}  // namespace psyqo
