// The console's geometry coprocessor in software: one register block shared by
// the renderer, the maths code and the debug overlay, and the operations of its
// commands with their saturation limits and FLAG bits. Callers load registers
// by writing the block, run an operation, and read results from the block.
#pragma once

#include <array>
#include <cstdint>

struct GteXy {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const GteXy&) const = default;
};

struct GteColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t code = 0;
    bool operator==(const GteColor&) const = default;
};

struct GteVertex {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    bool operator==(const GteVertex&) const = default;
};

// Row-major 4.12 matrix (element 0 is RT11, element 8 is RT33).
using GteMatrix = std::array<int16_t, 9>;
using GteVector = std::array<int16_t, 3>;
// Translation-like registers (TR, BK, FC); the operations read them unsigned.
using GteTranslation = std::array<int32_t, 3>;

namespace GteFlag {
constexpr uint32_t kError = 0x80000000u;
// MAC1..MAC3 above 2^43 - 1 (shift right by row - 1 for rows 2 and 3).
constexpr uint32_t kMacPositive1 = 0x40000000u;
// MAC1..MAC3 below -2^43 (component-product form only).
constexpr uint32_t kMacNegative1 = 0x08000000u;
constexpr uint32_t kIr1 = 0x01000000u;
constexpr uint32_t kColorR = 0x00200000u;
constexpr uint32_t kSzOtz = 0x00040000u;
constexpr uint32_t kDivide = 0x00020000u;
constexpr uint32_t kMac0Positive = 0x00010000u;
constexpr uint32_t kMac0Negative = 0x00008000u;
constexpr uint32_t kSx2 = 0x00004000u;
constexpr uint32_t kSy2 = 0x00002000u;
constexpr uint32_t kIr0 = 0x00001000u;
}  // namespace GteFlag

// The largest offset a 16-bit vector register holds: an offset projected
// beyond it would wrap.
inline constexpr int64_t kGteShortRange = 0x7FFF;

struct Gte {
    // Data registers.
    uint16_t OTZ = 0;
    int16_t IR[4] = {};   // IR0 (4.12 interpolation factor), IR1..IR3
    int32_t MAC[4] = {};  // MAC0, MAC1..MAC3
    GteXy SXY[3] = {};    // screen FIFO, SXY2 newest
    uint16_t SZ[4] = {};  // depth FIFO, SZ3 newest
    GteXy VXY[3] = {};    // V0..V2: x and y ...
    int16_t VZ[3] = {};   // ... then the three z values
    // Control registers.
    GteTranslation TR = {};  // TRX, TRY, TRZ
    int32_t OFX = 0, OFY = 0;  // screen offset, 16.16
    uint16_t H = 0;  // projection distance
    int16_t DQA = 0;
    int32_t DQB = 0;
    int32_t LZCS = 0, LZCR = 0;
    GteMatrix RT = {}, LLM = {}, LCM = {};
    int16_t ZSF3 = 0, ZSF4 = 0;  // read as unsigned
    uint32_t FLAG = 0;  // only ever gains bits
    GteColor RGBC;
    GteColor RGB[3];  // colour FIFO, RGB2 newest
    GteTranslation BK = {};  // RBK, GBK, BBK
    GteTranslation FC = {};  // RFC, GFC, BFC

    // Perspective transform of V0, of V0..V2, or of one vertex; depth cue
    // (MAC0, IR0) from the last one.
    void rtps();
    void rtpt();
    void rtp(int index, bool last);
    void nclip();
    void avsz3();
    void avsz4();
    // mx: 0 RT, 1 LLM, 2 LCM; v: 0..2 V0..V2, 3 IR1..IR3; cv: 0 TR, 1 BK, 2 FC,
    // 3 none. Other selectors read zeros.
    void mvmva(int mx, int v, int cv, bool sf, bool lm);
    void dpcs();
    void sqr();
    void op();
    void gpf();

    // The number of leading bits equal to bit 31 (1..32).
    static int lzcs(int32_t x);
    // The console's unsigned Newton-Raphson division (16.16 result, at most
    // 0x1FFFF); n >= 2d sets the division-overflow flag.
    uint32_t divide(uint32_t n, uint16_t d);
    void setMac0(int64_t v);
    void setOtz(int64_t v);
    int64_t saturate(int64_t v, int64_t low, int64_t high, uint32_t bits);
    void pushSxy(int32_t x, int32_t y);
    void pushSz(int32_t z);
    void pushColor();
    // V0, V1 or V2; throws std::runtime_error for any other index.
    GteVertex getV(int index) const;

    // MVMVA with the operands as arguments.
    void multiplyMatrixVector(const GteMatrix& m, const GteVector& v, const GteTranslation& t, bool sf, bool lm);
    // Per component Ti * 4096 + ai * bi, translation signed, shifted, lm off,
    // overflow flagged both ways.
    void multiplyMatrixVector(const GteVector& a, const GteVector& b, const GteTranslation& t);
    // Shifted, lm off.
    void multiplyMatrixVector(const GteMatrix& m, const GteVector& v, const GteTranslation& t);

private:
    int64_t wrap44(int64_t sum, int row, bool flagNegative);
    void saturateIr(int row, int64_t value, bool lm);
    void multiplyRows(const GteMatrix& m, int64_t x, int64_t y, int64_t z, const GteTranslation& t, bool sf, bool lm);
};

// The register block. Zero at start; the game's preparation sets the screen
// registers.
extern Gte gte;
