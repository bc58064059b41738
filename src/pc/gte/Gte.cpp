/*
 * Emulates a fixed-point geometry coprocessor held in the single global `gte`. Each command reads
 * its input registers, sums in 64 bits, and then wraps or clamps the results into MAC, IR, the
 * screen XY and depth queues and the colour queue. Every overflow or clamp ORs a bit into FLAG,
 * and this code never clears it. Shared helpers keep the rules alike: wrap44 folds sums to 44
 * bits, saturateIr clamps IR rows, and the push functions shift the queues, dropping the oldest
 * entry. rtp chains the matrix transform, the divider and the projection; nclip and avsz3/avsz4
 * then read the points and depths it pushed.
 */
#include "Gte.h"

#include <array>
#include <bit>
#include <cstddef>
#include <stdexcept>

constinit Gte gte{};

namespace {

// The signed 44-bit range; a sum outside it sets that row's MAC overflow flag.
constexpr int64_t kMax44 = 0x7FFFFFFFFFFll;
constexpr int64_t kMin44 = -0x80000000000ll;
// The largest quotient the divider gives, also returned on overflow.
constexpr uint32_t kQuotientLimit = 0x1FFFF;

// Seeds of the divider's Newton-Raphson step.
constexpr std::array<uint8_t, 257> makeUnrTable() {
    std::array<uint8_t, 257> table{};
    for (int i = 0; i < 257; ++i) {
        // For i = 0 this gives (0x40000 / 0x100 + 1) / 2 - 0x101 = 512 - 257 = 0xFF. For i = 256
        // it gives 256 - 257, which is clamped to 0.
        int v = (0x40000 / (i + 0x100) + 1) / 2 - 0x101;
        table[std::size_t(i)] = uint8_t(v > 0 ? v : 0);
    }
    return table;
}
constexpr std::array<uint8_t, 257> unrTable = makeUnrTable();
static_assert(unrTable[0] == 0xFF && unrTable[1] == 0xFD && unrTable[2] == 0xFB && unrTable[256] == 0);

// The row flags for rows 1 to 3 sit one bit apart, so shifting the row-1 bit right by row - 1
// picks the bit for the row.
constexpr uint32_t macPositiveFlag(int row) { return GteFlag::kError | (GteFlag::kMacPositive1 >> (row - 1)); }
constexpr uint32_t macNegativeFlag(int row) { return GteFlag::kError | (GteFlag::kMacNegative1 >> (row - 1)); }
constexpr uint32_t irFlag(int row) { return GteFlag::kIr1 >> (row - 1); }
constexpr uint32_t colorFlag(int channel) { return GteFlag::kColorR >> channel; }

// Translation registers are read unsigned; the 44-bit wrap restores the sign.
constexpr int64_t unsignedTranslation(int32_t t) { return int64_t(uint32_t(t)) * 4096; }

// Truncates to the low 32 bits instead of clamping.
constexpr int32_t low32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

// The divider's steps, inlined into the perspective transform.
inline uint32_t unrDivide(uint32_t& flag, uint32_t n, uint16_t d) {
    // When n is at least 2d the quotient would pass the limit. This test also catches d = 0,
    // because n >= 0 always holds.
    if (n >= 2u * d) {
        flag |= GteFlag::kDivide;
        return kQuotientLimit;
    }
    const int shift = std::countl_zero(d);  // counted within 16 bits
    // Normalises d so that bit 15 is set; for example, d = 0x100 gives shift 7 and dd = 0x8000.
    const uint32_t dd = uint32_t(d) << shift;
    const uint32_t nn = n << shift;
    // The seed comes from the bits below the top bit, rounded; dd = 0x8000 gives index 0 and u =
    // 0x200.
    const int32_t u = int32_t(unrTable[((dd & 0x7FFF) + 0x40) >> 7]) + 0x101;
    const int32_t t = ((-int32_t(dd) * u + 0x80) >> 8) + 0x20000;
    // One Newton-Raphson step, r = u(2 - dd*u). With dd = 0x8000 it gives t = 0x10000 and r =
    // 0x20000, so for n = 0x80 the next line yields q = 0x8000, that is, n * 0x10000 / d.
    const int32_t r = (t * u + 0x80) >> 8;
    const uint64_t q = (uint64_t(uint32_t(r)) * nn + 0x8000) >> 16;
    return q > kQuotientLimit ? kQuotientLimit : uint32_t(q);
}

// Any clamp sets kError along with the caller's bits.
inline int64_t clampWithFlag(uint32_t& flag, int64_t v, int64_t low, int64_t high, uint32_t bits) {
    if (v < low) {
        flag |= bits | GteFlag::kError;
        return low;
    }
    if (v > high) {
        flag |= bits | GteFlag::kError;
        return high;
    }
    return v;
}

// The new point is clamped to -0x400..0x3FF after the queue shifts.
inline void pushScreenXy(Gte& g, int32_t x, int32_t y) {
    g.SXY[0] = g.SXY[1];
    g.SXY[1] = g.SXY[2];
    g.SXY[2].x = int16_t(clampWithFlag(g.FLAG, x, -0x400, 0x3FF, GteFlag::kSx2));
    g.SXY[2].y = int16_t(clampWithFlag(g.FLAG, y, -0x400, 0x3FF, GteFlag::kSy2));
}

// gnu::noinline keeps the throw code out of the inlined callers.
[[noreturn, gnu::noinline]] void throwWrongIndex() { throw std::runtime_error("getV: wrong index"); }

}  // namespace

// The flags are tested on the unwrapped sum. The shift pair keeps the low 44 bits, sign-extended.
// The negative flag is set only when asked for.
int64_t Gte::wrap44(int64_t sum, int row, bool flagNegative) {
    if (sum > kMax44) FLAG |= macPositiveFlag(row);
    if (flagNegative && sum < kMin44) FLAG |= macNegativeFlag(row);
    return int64_t(uint64_t(sum) << 20) >> 20;
}

int64_t Gte::saturate(int64_t v, int64_t low, int64_t high, uint32_t bits) {
    return clampWithFlag(FLAG, v, low, high, bits);
}

void Gte::saturateIr(int row, int64_t value, bool lm) {
    // lm raises the lower bound from -0x8000 to 0.
    IR[row] = int16_t(clampWithFlag(FLAG, value, lm ? 0 : -0x8000, 0x7FFF, irFlag(row)));
}

GteVertex Gte::getV(int index) const {
    if (index < 0 || index > 2) throwWrongIndex();
    return {VXY[index].x, VXY[index].y, VZ[index]};
}

// Counts the leading bits equal to the sign bit: -1 gives 32 and 1 gives 31.
int Gte::lzcs(int32_t x) {
    uint32_t bits = uint32_t(x);
    if (x < 0) bits = ~bits;
    return std::countl_zero(bits);
}

uint32_t Gte::divide(uint32_t n, uint16_t d) { return unrDivide(FLAG, n, d); }

// Flags a 32-bit overflow but still stores the truncated low bits.
void Gte::setMac0(int64_t v) {
    if (v > INT32_MAX) FLAG |= GteFlag::kError | GteFlag::kMac0Positive;
    if (v < INT32_MIN) FLAG |= GteFlag::kError | GteFlag::kMac0Negative;
    MAC[0] = low32(v);
}

// Drops the 12 fractional bits, then clamps to 0..0xFFFF.
void Gte::setOtz(int64_t v) { OTZ = uint16_t(saturate(v >> 12, 0, 0xFFFF, GteFlag::kSzOtz)); }

void Gte::pushSxy(int32_t x, int32_t y) { pushScreenXy(*this, x, y); }

void Gte::pushSz(int32_t z) {
    SZ[0] = SZ[1];
    SZ[1] = SZ[2];
    SZ[2] = SZ[3];
    SZ[3] = uint16_t(saturate(z, 0, 0xFFFF, GteFlag::kSzOtz));
}

void Gte::pushColor() {
    RGB[0] = RGB[1];
    RGB[1] = RGB[2];
    uint8_t channel[3];
    // MAC >> 4 per channel, clamped to 0..255; the code byte is copied from RGBC.
    for (int i = 0; i < 3; ++i) channel[i] = uint8_t(saturate(MAC[i + 1] >> 4, 0, 255, colorFlag(i)));
    RGB[2] = {channel[0], channel[1], channel[2], RGBC.code};
}

void Gte::rtp(int index, bool last) {
    if (index < 0 || index > 2) throwWrongIndex();
    const GteVertex v{VXY[index].x, VXY[index].y, VZ[index]};
    // One row of RT x V + TR; written out per row so each row's constants fold.
    auto transformRow = [this, &v](int row) {
        // RT is a flattened row-major 3x3 matrix.
        const int16_t* m = &RT[std::size_t(row - 1) * 3];
        int64_t sum = unsignedTranslation(TR[std::size_t(row - 1)]) + int64_t(m[0]) * v.x + int64_t(m[1]) * v.y +
                      int64_t(m[2]) * v.z;
        sum = wrap44(sum, row, false);
        // A wrapped 44-bit sum shifted right by 12 always fits 32 bits.
        MAC[row] = int32_t(sum >> 12);
        saturateIr(row, MAC[row], false);
        return sum;
    };
    transformRow(1);
    transformRow(2);
    const int64_t depthSum = transformRow(3);

    // The depth comes from the low 32 bits of the wrapped sum, so a very far
    // vertex can turn up behind the eye; the console does the same.
    const int32_t z = low32(depthSum) >> 12;
    SZ[0] = SZ[1];
    SZ[1] = SZ[2];
    SZ[2] = SZ[3];
    uint32_t q;
    // A negative depth saturates the quotient and flags the divide, as a zero divisor would.
    if (z < 0) {
        SZ[3] = 0;
        FLAG |= GteFlag::kError | GteFlag::kSzOtz | GteFlag::kDivide;
        q = kQuotientLimit;
    } else if (z > 0xFFFF) {
        SZ[3] = 0xFFFF;
        FLAG |= GteFlag::kError | GteFlag::kSzOtz;
        q = H;  // the reciprocal of the clamped depth 0x10000, rounded
    } else {
        SZ[3] = uint16_t(z);
        q = unrDivide(FLAG, H, uint16_t(z));
    }

    // q carries 16 fractional bits: with z == H, q is 0x10000, so IR1 = 100 and OFX = 0 give
    // screen x 100.
    const int64_t x = int64_t(IR[1]) * q + OFX;
    const int64_t y = int64_t(IR[2]) * q + OFY;
    setMac0(x);
    // MAC0 ends up holding y; the call for x leaves only its flags.
    setMac0(y);
    pushScreenXy(*this, int32_t(x >> 16), int32_t(y >> 16));

    // The depth-cue value IR0 is computed only for the last vertex of the command.
    if (last) {
        const int64_t m = int64_t(DQA) * q + DQB;
        MAC[0] = low32(m);
        if (m > INT32_MAX) {
            FLAG |= GteFlag::kError | GteFlag::kMac0Positive | GteFlag::kIr0;
            IR[0] = 0x1000;
        } else if (m < INT32_MIN) {
            FLAG |= GteFlag::kError | GteFlag::kMac0Negative | GteFlag::kIr0;
            IR[0] = 0;
        } else {
            IR[0] = int16_t(saturate(m >> 12, 0, 0x1000, GteFlag::kIr0));
        }
    }
}

void Gte::rtps() { rtp(0, true); }

void Gte::rtpt() {
    rtp(0, false);
    rtp(1, false);
    rtp(2, true);
}

// Twice the signed area of the three queued screen points. For example, (0,0), (1,0), (0,1) give
// 1, and the opposite winding gives -1.
void Gte::nclip() {
    const int64_t x0 = SXY[0].x, y0 = SXY[0].y, x1 = SXY[1].x, y1 = SXY[1].y, x2 = SXY[2].x, y2 = SXY[2].y;
    setMac0(x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1);
}

namespace {
// MAC0 takes the low 32 bits. Above 0xFFFFFFF the value shifted right by 12 exceeds 0xFFFF, so OTZ
// saturates.
void averageDepth(Gte& g, uint64_t scaledSum) {
    g.MAC[0] = int32_t(uint32_t(scaledSum));
    if (scaledSum > 0x7FFFFFFFu) {
        g.FLAG |= GteFlag::kError | GteFlag::kMac0Positive | GteFlag::kSzOtz;
        g.OTZ = 0xFFFF;
    } else if (scaledSum > 0xFFFFFFFu) {
        g.FLAG |= GteFlag::kError | GteFlag::kSzOtz;
        g.OTZ = 0xFFFF;
    } else {
        g.OTZ = uint16_t(scaledSum >> 12);
    }
}
}  // namespace

// avsz3 averages the newest three depths, while avsz4 averages all four; ZSF3 and ZSF4 are read
// unsigned.
void Gte::avsz3() { averageDepth(*this, uint64_t(uint16_t(ZSF3)) * (uint64_t(SZ[1]) + SZ[2] + SZ[3])); }

void Gte::avsz4() { averageDepth(*this, uint64_t(uint16_t(ZSF4)) * (uint64_t(SZ[0]) + SZ[1] + SZ[2] + SZ[3])); }

// sf selects the shift by 12, and lm selects the clamp of IR at zero.
void Gte::multiplyRows(const GteMatrix& m, int64_t x, int64_t y, int64_t z, const GteTranslation& t, bool sf,
                       bool lm) {
    for (int row = 1; row <= 3; ++row) {
        const std::size_t base = std::size_t(row - 1) * 3;
        int64_t sum = unsignedTranslation(t[std::size_t(row - 1)]) + m[base] * x + m[base + 1] * y + m[base + 2] * z;
        sum = wrap44(sum, row, false);
        MAC[row] = low32(sf ? sum >> 12 : sum);
        saturateIr(row, MAC[row], lm);
    }
}

void Gte::mvmva(int mx, int v, int cv, bool sf, bool lm) {
    static constexpr GteMatrix kZeroMatrix{};
    static constexpr GteTranslation kNoTranslation{};
    // An index of 3 selects zeros; for v, an index of 3 reads IR1 to IR3 instead.
    const GteMatrix& m = mx == 0 ? RT : mx == 1 ? LLM : mx == 2 ? LCM : kZeroMatrix;
    const GteTranslation& t = cv == 0 ? TR : cv == 1 ? BK : cv == 2 ? FC : kNoTranslation;
    int64_t x = 0, y = 0, z = 0;
    if (v >= 0 && v <= 2) {
        x = VXY[v].x;
        y = VXY[v].y;
        z = VZ[v];
    } else if (v == 3) {
        x = IR[1];
        y = IR[2];
        z = IR[3];
    }
    multiplyRows(m, x, y, z, t, sf, lm);
}

void Gte::multiplyMatrixVector(const GteMatrix& m, const GteVector& v, const GteTranslation& t, bool sf, bool lm) {
    multiplyRows(m, v[0], v[1], v[2], t, sf, lm);
}

void Gte::multiplyMatrixVector(const GteMatrix& m, const GteVector& v, const GteTranslation& t) {
    multiplyRows(m, v[0], v[1], v[2], t, true, false);
}

// An element-wise product plus translation, and the only path here that flags negative MAC
// overflow.
void Gte::multiplyMatrixVector(const GteVector& a, const GteVector& b, const GteTranslation& t) {
    for (int row = 1; row <= 3; ++row) {
        const std::size_t i = std::size_t(row - 1);
        int64_t sum = int64_t(t[i]) * 4096 + int64_t(a[i]) * b[i];
        sum = wrap44(sum, row, true);
        MAC[row] = low32(sum >> 12);
        saturateIr(row, MAC[row], false);
    }
}

void Gte::dpcs() {
    const uint8_t color[3] = {RGBC.r, RGBC.g, RGBC.b};
    for (int row = 1; row <= 3; ++row) {
        const int64_t c = color[row - 1];
        // The difference between far colour and vertex colour, both at 16 fractional bits; it is
        // then scaled by IR0 and added back to the colour.
        const int64_t t = unsignedTranslation(FC[std::size_t(row - 1)]) - c * 65536;
        int64_t value;
        if (t > kMax44) FLAG |= macPositiveFlag(row);
        // A sum past 44 bits whose low 32 bits, shifted, fall below -0x8000 clamps IR to the low
        // end.
        if (t > kMax44 && low32(t >> 12) < -0x8000) {
            FLAG |= GteFlag::kError | irFlag(row);
            value = -0x8000;
        } else {
            value = saturate(t >> 12, INT64_MIN, 0x7FFF, irFlag(row));
        }
        MAC[row] = low32((value * IR[0] + c * 65536) >> 12);
        saturateIr(row, MAC[row], false);
    }
    pushColor();
}

// Squares each IR row and shifts the result right by 12.
void Gte::sqr() {
    for (int row = 1; row <= 3; ++row) {
        MAC[row] = low32((int64_t(IR[row]) * IR[row]) >> 12);
        saturateIr(row, MAC[row], false);
    }
}

// The cross product of the RT diagonal with IR.
void Gte::op() {
    const int64_t d1 = RT[0], d2 = RT[4], d3 = RT[8];
    const int64_t ir1 = IR[1], ir2 = IR[2], ir3 = IR[3];
    MAC[1] = low32((d2 * ir3 - d3 * ir2) >> 12);
    MAC[2] = low32((d3 * ir1 - d1 * ir3) >> 12);
    MAC[3] = low32((d1 * ir2 - d2 * ir1) >> 12);
    for (int row = 1; row <= 3; ++row) saturateIr(row, MAC[row], false);
}

// Scales IR1 to IR3 by IR0, then pushes the colour from the new MAC values.
void Gte::gpf() {
    for (int row = 1; row <= 3; ++row) {
        MAC[row] = low32((int64_t(IR[0]) * IR[row]) >> 12);
        saturateIr(row, MAC[row], false);
    }
    pushColor();
}
