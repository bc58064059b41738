/*
 * Builds the reciprocal table at compile time: entry n is 2^24 / n, the 4.12 reciprocal of raw n.
 * tableReciprocal reads it for 0..511 and otherwise refines a division with two Newton steps x(2 -
 * vx).
 */
#include "Reciprocal.h"

#include "FixedPoint.h"

#include <cstddef>

namespace {
constexpr std::array<int32_t, kReciprocalTableSize> makeReciprocalTable() {
    std::array<int32_t, kReciprocalTableSize> table{};
    table[0] = 0x7fffffff;
    for (int n = 1; n < kReciprocalTableSize; ++n) table[std::size_t(n)] = (1 << 24) / n;
    return table;
}
}  // namespace

constinit const std::array<int32_t, kReciprocalTableSize> reciprocalTable = makeReciprocalTable();

int32_t fixedReciprocal(int32_t m) {
    // The shift-subtract division of 2^24 by |m|, in closed form.
    const uint32_t d = m < 0 ? 0u - uint32_t(m) : uint32_t(m);
    uint32_t q;
    if (d == 0)
        q = 1;
    else if (d <= 0xFFFFFFu)
        q = (1u << 24) / d;
    else
        q = d == (1u << 24) ? 1 : 0;
    return m < 0 ? -int32_t(q) : int32_t(q);
}

int32_t tableReciprocal(int32_t v) {
    if (v >= 0 && v < kReciprocalTableSize) return reciprocalTable[std::size_t(v)];
    // Negative values also take this branch.
    Fixed x = Fixed::fromRaw((1 << 24) / v);
    const Fixed value = Fixed::fromRaw(v), two = Fixed::fromRaw(8192);
    for (int step = 0; step < 2; ++step) x = (two - value * x) * x;
    return x.raw();
}
