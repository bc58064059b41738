/*
 * Builds the quarter-turn cosine table and the arctangent table at compile time. fixedCos and
 * fixedSin read the cosine table by quadrant folding. fixedAtan2 folds its point into the octant 0
 * <= y <= x before reading the arctangent table, and it writes the GTE's LZCS and LZCR registers.
 */
#include "Trigonometry.h"

#include <pc/gpu/GpuCommand.h>
#include <pc/gte/Gte.h>

#include <cstddef>
#include <numbers>
#include <utility>

namespace {

constexpr void fillCosineTable(int32_t* table, int precision) {
    constexpr int32_t kCosStep = 16777137;  // cos(2pi / 2048) * 2^24, rounded down
    table[0] = 1 << 24;
    table[1] = kCosStep;
    for (int n = 2; n < kCosineTableSize - 1; ++n) {
        int64_t product = int64_t(table[n - 1]) * kCosStep;
        // The recurrence cos(nx) = 2 cos(x) cos((n-1)x) - cos((n-2)x) runs in 24 fraction bits.
        // The shift by 23 is the doubled product over 2^24, and the subtraction wraps.
        table[n] = int32_t(uint32_t(int32_t(product >> 23)) - uint32_t(table[n - 2]));
    }
    table[kCosineTableSize - 1] = 0;
    for (int n = 0; n < kCosineTableSize; ++n) {
        // Rescales from 24 fraction bits; precision 12 shifts right by 12, so entry 0 becomes
        // 4096. The caps keep every shift below 32.
        if (precision < 24)
            table[n] >>= (precision < -7 ? 31 : 24 - precision);
        else if (precision > 24)
            table[n] = precision > 55 ? 0 : int32_t(uint32_t(table[n]) << (precision - 24));
    }
}

constexpr std::array<int32_t, kCosineTableSize> makeCosineTable(int precision) {
    std::array<int32_t, kCosineTableSize> table{};
    fillCosineTable(table.data(), precision);
    return table;
}

// atan(r) for 0 <= r < 1 by Euler's series, whose terms shrink by at least
// half each step; only used to build the table at compile time.
constexpr long double atanSeries(long double r) {
    const long double r2 = r * r;
    const long double z = r2 / (1 + r2);
    long double term = r / (1 + r2);
    long double sum = term;
    for (int n = 1; n < 80; ++n) {
        term *= z * (2 * n) / (2 * n + 1);
        sum += term;
    }
    return sum;
}

constexpr std::array<std::array<uint16_t, kAtanColumns>, kAtanRows> makeAtanTable() {
    std::array<std::array<uint16_t, kAtanColumns>, kAtanRows> table{};
    for (int row = 0; row < kAtanRows; ++row) {
        const int x = row + 32;
        for (int column = 0; column < kAtanColumns; ++column) {
            const int y = column + 1;
            if (y >= x) continue;
            // y / x is below 1, within the series' range. Radians become turns, then 65536 units
            // per turn, truncated.
            const long double turns = atanSeries((long double)y / x) / (2 * std::numbers::pi_v<long double>);
            table[std::size_t(row)][std::size_t(column)] = uint16_t(turns * 65536);
        }
    }
    return table;
}

}  // namespace

// Constant-initialised, so it is filled before any static initialiser can
// look up an angle.
constinit std::array<int32_t, kCosineTableSize> cosineTable = makeCosineTable(12);

constinit const std::array<std::array<uint16_t, kAtanColumns>, kAtanRows> atanTable = makeAtanTable();

void generateCosineTable(int32_t* table, int precision) { fillCosineTable(table, precision); }

int32_t fixedCos(Angle a) { return tableCosine(cosineTable.data(), a); }

int32_t fixedSin(Angle a) { return fixedCos(Angle(uint32_t(a) - 512u)); }

Angle wrapAngle(Angle a) {
    const int64_t v = a;
    // Removes whole turns, with 64-bit v so nothing overflows. Example: 3100 - 2048 - (2075 &
    // ~2047 = 2048) = -996, and 1025 becomes -1023.
    if (v > 1024) return Angle(v - 2048 - ((v - 1025) & ~int64_t(2047)));
    if (v < -1024) return Angle(v + 2048 + ((-1025 - v) & ~int64_t(2047)));
    return a;
}

int32_t fixedAtan2(int32_t y32, int32_t x32) {
    // 64-bit, so that negating INT32_MIN gives 2^31 rather than itself (which
    // would fold forever).
    int64_t y = y32, x = x32;
    int32_t acc = 0;
    int32_t sign = 1;
    if (y < 0) {
        y = -y;
        sign = -1;
    }
    for (;;) {
        // Mirroring in x adds a half turn to the low 16 bits of acc, keeps its upper bits and
        // flips the sense of the remaining angle.
        if (x < 0) {
            x = -x;
            sign = -sign;
            acc = int32_t((uint32_t(acc) & 0xFFFF0000u) | ((uint32_t(acc) + 0x8000u) & 0xFFFFu));
        } else if (x < y) {
            acc += sign * 0x4000;
            sign = -sign;
            std::swap(x, y);
        } else {
            break;
        }
    }

    // x is now in [0, 2^31]; only 2^31 itself has no signed leading-sign count.
    const int count = x > INT32_MAX ? 0 : Gte::lzcs(int32_t(x));
    gte.LZCS = int32_t(uint32_t(x));
    gte.LZCR = count;
    // Scales x to six significant bits (32..64 after rounding), and y with it. Example: x = 1000,
    // y = 500: count 22, so both shift right by 3 and round to x 63 and y 31, read at row 31,
    // column 30.
    const int k = count - 26;
    if (k >= 0) {
        y <<= k;
        x <<= k;
    } else {
        y = ((y >> (25 - count)) + 1) >> 1;
        x = ((x >> (25 - count)) + 1) >> 1;
    }
    if (y == 0) return acc;
    // y equal to x is an eighth turn; the table holds 0 there.
    const int32_t term = y == x ? 0x2000 : atanTable[std::size_t(x - 32)][std::size_t(y - 1)];
    return acc + sign * term;
}

uint32_t rotatePoint2D(int32_t x, int32_t y, int32_t ox, int32_t oy, Angle angle) {
    const int64_t px = int64_t(int16_t(x)) * 4096, py = int64_t(int16_t(y)) * 4096;
    const int64_t c = fixedCos(angle), s = fixedSin(angle);
    const int64_t rx = (px * c) / 4096 - (py * s) / 4096;
    const int64_t ry = (py * c) / 4096 + (px * s) / 4096;
    // Example: angle 512 and point (10, 0): c = 0 and s = 4096, so rx = 0 and ry = 40960, which
    // rounds to 10, giving (0, 10) before the offset.
    auto roundHalfAway = [](int64_t v) { return v >= 0 ? (v + 2048) / 4096 : (v - 2048) / 4096; };
    const uint16_t sx = uint16_t(int64_t(uint16_t(ox)) + roundHalfAway(rx));
    const uint16_t sy = uint16_t(int64_t(uint16_t(oy)) + roundHalfAway(ry));
    return gp0::VertexWord::make(sx, sy).raw;
}
