// Angles and their trigonometry: the generated cosine table with its quadrant
// lookup, angle wrapping, the table arctangent and the 2D point rotation.
#pragma once

#include <array>
#include <cstdint>

// 2048 units per full turn (512 a quarter, 1024 half). Only the low 11 bits
// take part in a lookup, so every 32-bit value is a valid angle. Halving an
// angle truncates toward zero (it is a 10-fraction-bit fixed division by 2).
using Angle = int32_t;

inline constexpr Angle kFullTurn = 2048;
inline constexpr Angle kHalfTurn = 1024;

constexpr int kCosineTableSize = 512;

// cos(n * 2pi / 2048) in 4.12 for a quarter turn, as produced by the
// recurrence of generateCosineTable (which drifts a little low; the recurrence
// is the definition). Filled before any dynamic initialisation runs.
extern std::array<int32_t, kCosineTableSize> cosineTable;

// Fills a cosine table for the given number of fraction bits.
void generateCosineTable(int32_t* table, int precision);

// The cosine of a read from a quarter-turn table by quadrant folding.
constexpr int32_t tableCosine(const int32_t* table, Angle a) {
    const int32_t i = a & 2047;
    auto negate = [](int32_t v) { return int32_t(0u - uint32_t(v)); };
    if ((a & 0x600) == 0) return table[i];
    if ((a & 0x400) == 0) return negate(table[1023 - i]);
    if (i > 1535) return table[2047 - i];
    return negate(table[i - 1024]);
}

// 4.12 cosine and sine. The mirrored quadrants read one entry off the exact
// mirror, so fixedCos(-a) is not always fixedCos(a).
int32_t fixedCos(Angle a);
int32_t fixedSin(Angle a);

// Into [-1024, 1024]; both ends are reachable.
Angle wrapAngle(Angle a);

// Angle of (x, y) with 65536 units per turn, in [-0x4000, 0xC000]; shift right
// by 5 for an Angle. Leaves x and its leading-sign count in the GTE's LZCS and
// LZCR registers.
int32_t fixedAtan2(int32_t y, int32_t x);

constexpr int kAtanRows = 33;
constexpr int kAtanColumns = 64;
// Row r is x = r + 32, column c is y = c + 1; entries with y >= x are 0.
extern const std::array<std::array<uint16_t, kAtanColumns>, kAtanRows> atanTable;

// (x, y) turned by angle about (0, 0), rounded half away from zero, plus
// (ox, oy); packed as 16-bit x in the low half and y in the high half.
uint32_t rotatePoint2D(int32_t x, int32_t y, int32_t ox, int32_t oy, Angle angle);
