/*
 * Quaternions of four int16 4.12 values, with each result narrowed to 16 bits by wrap16. normalize
 * squares x, y and z with the GTE's SQR and scales them with GPF through IR0, overwriting IR0 to
 * IR3 and the MAC registers. nlerp and fromAngles build a raw quaternion and then call normalize.
 */
#include "Quaternion.h"

#include "Reciprocal.h"
#include "SquareRoot.h"

#include <pc/gte/Gte.h>

#include <cstddef>

namespace {
// floor(a * b / 4096), the GTE's rounding.
int32_t floorProduct(int32_t a, int32_t b) { return int32_t((int64_t(a) * b) >> 12); }
// trunc(a * b / 4096), the fixed multiplication.
int32_t truncProduct(int32_t a, int32_t b) { return Fixed::multiplyRaw(a, b); }
int16_t wrap16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }
}  // namespace

void Quaternion::toMatrix(Matrix33& out) const {
    // floor(2ab / 4096) with the doubled factor formed in 16 bits.
    auto t = [](int16_t a, int16_t b) { return floorProduct(wrap16(2 * int32_t(a)), b); };
    const int32_t one = 4096;
    // The rotation-matrix entries are built from doubled component products; 2a fits in 16 bits
    // for components below 16384. The identity (4096, 0, 0, 0) gives 4096 on the diagonal and 0
    // elsewhere.
    const int32_t entries[9] = {
        one - t(y, y) - t(z, z), t(x, y) - t(w, z), t(w, y) + t(x, z),
        t(x, y) + t(w, z), one - t(x, x) - t(z, z), t(y, z) - t(w, x),
        t(x, z) - t(w, y), t(w, x) + t(y, z), one - t(x, x) - t(y, y),
    };
    for (std::size_t i = 0; i < 9; ++i) out.m[i] = wrap16(entries[i]);
}

void Quaternion::normalize() {
    // x, y and z through the GTE's SQR (floor), w by the fixed multiplication.
    gte.IR[1] = x;
    gte.IR[2] = y;
    gte.IR[3] = z;
    gte.sqr();
    const int32_t squares = gte.MAC[1] + gte.MAC[2] + gte.MAC[3] + truncProduct(w, w);
    // Example: w = 8192 with the others 0 gives squares 16384 (4.0), length 8192 and inverse 2048,
    // and w becomes 4096.
    const int32_t length = fixedSqrt(squares, sqrtGuess(squares));
    const int32_t inverse = fixedReciprocal(length);
    w = wrap16(truncProduct(w, inverse));
    gte.IR[0] = wrap16(inverse);
    gte.IR[1] = x;
    gte.IR[2] = y;
    gte.IR[3] = z;
    gte.gpf();
    x = gte.IR[1];
    y = gte.IR[2];
    z = gte.IR[3];
}

Quaternion Quaternion::nlerp(const Quaternion& a, const Quaternion& b, Fixed t) {
    const int16_t dot = wrap16(floorProduct(a.w, b.w) + floorProduct(a.x, b.x) + floorProduct(a.y, b.y) +
                               floorProduct(a.z, b.z));
    const int16_t ta = wrap16(4096 - int64_t(t.raw()));
    // A negative dot puts b on the far side; negating its weight blends toward -b, the same
    // rotation, along the shorter way.
    const int16_t tb = wrap16(dot < 0 ? -int64_t(t.raw()) : t.raw());
    auto blend = [ta, tb](int16_t ca, int16_t cb) { return wrap16(floorProduct(ca, ta) + floorProduct(cb, tb)); };
    Quaternion q{blend(a.w, b.w), blend(a.x, b.x), blend(a.y, b.y), blend(a.z, b.z)};
    q.normalize();
    return q;
}

Quaternion Quaternion::fromAngles(Angle a, Angle b) {
    // Halving an angle truncates toward zero.
    const Angle h1 = a / 2, h2 = b / 2;
    const int32_t c1 = fixedCos(h1), s1 = fixedSin(h1), c2 = fixedCos(h2), s2 = fixedSin(h2);
    Quaternion q{wrap16(truncProduct(c1, c2) - truncProduct(s1, s2)), wrap16(truncProduct(s1, c2)),
                 wrap16(truncProduct(c1, s2)), wrap16(truncProduct(s1, s2))};
    q.normalize();
    return q;
}
