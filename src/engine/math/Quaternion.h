// Rotation quaternions of animated joints: four 16-bit 4.12 values, w first.
#pragma once

#include "FixedPoint.h"
#include "Matrix33.h"
#include "Trigonometry.h"

#include <cstdint>

struct Quaternion {
    int16_t w = 4096;
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;

    constexpr bool operator==(const Quaternion&) const = default;

    // From two angles through their half-angle sines and cosines; normalised.
    static Quaternion fromAngles(Angle a, Angle b);
    // Normalised blend from a (t = 0) to b (t = 4096), along the shorter way.
    static Quaternion nlerp(const Quaternion& a, const Quaternion& b, Fixed t);
    // In place, through the GTE.
    void normalize();
    void toMatrix(Matrix33& out) const;
};
static_assert(sizeof(Quaternion) == 8);
