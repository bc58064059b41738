/*
 * Tests the fixed-point Gte model. Each test sets registers on a fresh Gte, runs one operation and
 * compares the result registers and FLAG bits. The operations covered are the divide, perspective
 * projection with depth cueing, the matrix-vector forms, winding, depth averaging, squaring, the
 * outer product, colour interpolation and the saturating FIFO pushes. The cases read FLAG bits as
 * follows: 0x40000 for SZ or OTZ limits, 0x4000 and 0x2000 for screen x and y, 0x10000 and 0x8000
 * for MAC0 overflow, and 0x1000000, 0x800000 and 0x400000 for IR1 to IR3 saturation.
 */
#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The game's screen registers and an identity rotation.
Gte screenGte() {
    Gte g;
    // OFX and OFY are 16.16, so the screen centre is 160,120. The rotation 4096 is 1.0 in 4.12.
    g.OFX = 160 * 65536;
    g.OFY = 120 * 65536;
    g.H = 250;
    g.ZSF3 = 341;
    g.ZSF4 = 256;
    g.RT = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    return g;
}

void setV(Gte& g, int i, int16_t x, int16_t y, int16_t z) {
    g.VXY[i] = {x, y};
    g.VZ[i] = z;
}

}  // namespace

// In every case n is at least 2d (0x1FFFE = 2*0xFFFF). The 16.16 quotient would therefore be at
// least 0x20000, so it saturates to 0x1FFFF and only 0x20000 is set.
TEST(Gte, DivideOverflowSetsOnlyTheDivisionFlag) {
    struct Case {
        uint32_t n;
        uint16_t d;
    } cases[] = {{250, 0}, {200, 100}, {0xFFFF, 1}, {0x1FFFE, 0xFFFF}};
    for (const Case& c : cases) {
        Gte g;
        EXPECT_EQ(g.divide(c.n, c.d), 0x1FFFFu) << c.n << "/" << c.d;
        EXPECT_EQ(g.FLAG, 0x20000u) << "no error bit with the division overflow";
    }
}

// The seed table and one Newton step give about 16 good bits.
TEST(Gte, DivideIsCloseToTheExactQuotient) {
    // Only n below 2d is tried, which never overflows. The allowed error is one unit plus one more
    // for every 32768 of the quotient. Worked quotients: 250/250 gives 0x10000 and 250/1000 gives
    // 0x4000.
    Gte g;
    for (uint32_t d = 1; d <= 0xFFFF; d += 7) {
        for (uint32_t n : {0u, 1u, 250u, d / 2, d, 2 * d - 1}) {
            if (n >= 2 * d) continue;
            const double exact = double(n) * 65536.0 / double(d);
            const double q = g.divide(n, uint16_t(d));
            EXPECT_NEAR(q, exact, 1.0 + exact / 32768.0) << n << "/" << d;
        }
    }
    EXPECT_EQ(g.FLAG, 0u);
    EXPECT_EQ(g.divide(250, 250), 0x10000u);
    EXPECT_EQ(g.divide(250, 1000), 0x4000u);
}

TEST(Gte, RtpsProjectsThroughTheScreenRegisters) {
    struct Case {
        const char* name;
        int16_t vx, vy, vz;
        int32_t trz;
        uint16_t sz3;
        GteXy sxy2;
        int16_t ir3;
        uint32_t flagsSet;    // all of these must be set
        uint32_t flagsClear;  // none of these may be set
    } cases[] = {
        {"straight ahead", 0, 0, 1000, 0, 1000, {160, 120}, 1000, 0, 0xFFFFFFFFu},
        {"one unit right at the projection distance", 100, -50, 250, 0, 250, {260, 70}, 250, 0, 0xFFFFFFFFu},
        {"behind the eye", 10, 10, -5, 0, 0, {160 + int16_t((10 * 0x1FFFF) >> 16), 120 + int16_t((10 * 0x1FFFF) >> 16)},
         -5, 0x80040000u | 0x20000u, 0},
        {"beyond the depth range", 30000, 0, 0, 0x20000, 0xFFFF, {160 + int16_t((30000 * 250) >> 16), 120}, 0x7FFF,
         0x80040000u | 0x80400000u, 0x20000u},
        {"depth past IR3 but within SZ3", 0, 0, 0, 40000, 40000, {160, 120}, 0x7FFF, 0x80400000u, 0x00040000u},
        {"screen x of 2000", 1840, 0, 250, 0, 250, {0x3FF, 120}, 250, 0x80004000u, 0x00002000u},
        {"screen y below the range", 0, -2000, 250, 0, 250, {160, -0x400}, 250, 0x80002000u, 0x00004000u},
    };
    // Worked example: vertex 100,-50,250 gives q = 250*65536/250, so x = 160+100 = 260 and y =
    // 120-50 = 70. For a vertex behind the eye, SZ clamps to 0, the divide saturates at 0x1FFFF,
    // and x = 160 + (10*0x1FFFF>>16) = 179. Screen x of 2000 saturates at 0x3FF, and -1880
    // saturates at -0x400. A depth of 40000 fits SZ3 but saturates IR3.
    for (const Case& c : cases) {
        Gte g = screenGte();
        setV(g, 0, c.vx, c.vy, c.vz);
        g.TR = {0, 0, c.trz};
        g.rtps();
        EXPECT_EQ(g.SZ[3], c.sz3) << c.name;
        EXPECT_EQ(g.SXY[2], c.sxy2) << c.name << ": (" << g.SXY[2].x << ", " << g.SXY[2].y << ")";
        EXPECT_EQ(g.IR[3], c.ir3) << c.name;
        EXPECT_EQ(g.FLAG & c.flagsSet, c.flagsSet) << c.name << std::hex << " FLAG " << g.FLAG;
        EXPECT_EQ(g.FLAG & c.flagsClear, 0u) << c.name << std::hex << " FLAG " << g.FLAG;
    }
}

// For z 1000 the quotient is 250*65536/1000 = 0x4000. MAC0 = DQA*0x4000 + DQB = 15138816, and IR0
// = 15138816>>12 = 3696, which is under the 0x1000 limit. The extreme settings overflow MAC0
// upward or downward, clamp IR0 to 0x1000 or 0, and set 0x1000 alongside.
TEST(Gte, RtpsDepthCueSetsIr0AndMac0) {
    Gte g = screenGte();
    setV(g, 0, 0, 0, 1000);
    g.DQA = -100;
    g.DQB = 0x1000000;  // 0x1000 after the shift: full fog before the slope
    g.rtps();
    const int64_t m = int64_t(-100) * 0x4000 + 0x1000000;
    EXPECT_EQ(g.MAC[0], int32_t(m));
    EXPECT_EQ(g.IR[0], int16_t(std::min<int64_t>(m >> 12, 0x1000)));

    Gte high = screenGte();
    setV(high, 0, 0, 0, 1000);
    high.DQB = 0x7FFFFFFF;
    high.DQA = 0x7FFF;
    high.rtps();
    EXPECT_EQ(high.IR[0], 0x1000);
    EXPECT_EQ(high.FLAG & 0x80011000u, 0x80011000u);

    Gte low = screenGte();
    setV(low, 0, 0, 0, 1000);
    low.DQB = INT32_MIN;
    low.DQA = -0x8000;
    low.rtps();
    EXPECT_EQ(low.IR[0], 0);
    EXPECT_EQ(low.FLAG & 0x80009000u, 0x80009000u);
}

// Vertex 1 at 250,0,250 lands at x 160+250 = 410. Vertex 2 at 0,500,500 lands at y 120+250 = 370.
// IR0 = DQB>>12 = 0x800, because DQA is 0.
TEST(Gte, RtptPushesThreeVerticesInOrder) {
    Gte g = screenGte();
    setV(g, 0, 0, 0, 1000);
    setV(g, 1, 250, 0, 250);
    setV(g, 2, 0, 500, 500);
    g.DQA = 0;
    g.DQB = 0x800000;
    g.rtpt();
    EXPECT_EQ(g.SZ[1], 1000);
    EXPECT_EQ(g.SZ[2], 250);
    EXPECT_EQ(g.SZ[3], 500);
    EXPECT_EQ(g.SXY[0], (GteXy{160, 120}));
    EXPECT_EQ(g.SXY[1], (GteXy{410, 120}));
    EXPECT_EQ(g.SXY[2], (GteXy{160, 370}));
    EXPECT_EQ(g.IR[0], 0x800);  // depth cue from the last vertex only
}

// The arguments select matrix, vector and translation, then the shift and limit flags. Unshifted,
// TR -1 adds -1<<12, so MAC1 is -4096. Shifted, (4096*4096 - 5*4096)>>12 gives 4091.
TEST(Gte, NegativeTranslationWrapsToTheRightSumButFlags) {
    Gte g = screenGte();
    g.TR = {-1, 0, 0};
    g.mvmva(0, 0, 0, false, false);
    EXPECT_EQ(g.MAC[1], -4096);
    EXPECT_EQ(g.IR[1], -4096);
    EXPECT_EQ(g.FLAG & 0xC0000000u, 0xC0000000u);

    Gte shifted = screenGte();
    shifted.TR = {-5, 0, 0};
    setV(shifted, 0, 4096, 0, 0);
    shifted.mvmva(0, 0, 0, true, false);
    EXPECT_EQ(shifted.MAC[1], 4096 - 5);
}

// LLM 2048 is 0.5, so row 1 gives (2048*-4096)>>12 = -2048, plus BK 10. With the limit flag set,
// IR1 clamps to 0 and sets 0x1000000.
TEST(Gte, MvmvaSelectorsAndLimitMode) {
    Gte g;
    g.LLM = {2048, 0, 0, 0, 2048, 0, 0, 0, 2048};
    g.BK = {10, 20, 30};
    g.IR[1] = -4096;
    g.IR[2] = 8192;
    g.IR[3] = 4096;
    g.mvmva(1, 3, 1, true, true);  // LLM x IR + BK, negatives clamped to 0
    EXPECT_EQ(g.MAC[1], -2048 + 10);
    EXPECT_EQ(g.MAC[2], 4096 + 20);
    EXPECT_EQ(g.MAC[3], 2048 + 30);
    EXPECT_EQ(g.IR[1], 0);
    EXPECT_EQ(g.IR[2], 4096 + 20);
    EXPECT_EQ(g.FLAG & 0x81000000u, 0x81000000u);

    Gte none;
    none.RT = {4096, 0, 0, 0, 4096, 0, 0, 0, 4096};
    none.TR = {100, 100, 100};
    setV(none, 2, 1, 2, 3);
    none.mvmva(0, 2, 3, false, false);  // no translation, unshifted
    EXPECT_EQ(none.MAC[1], 4096);
    EXPECT_EQ(none.MAC[2], 8192);
    EXPECT_EQ(none.MAC[3], 12288);
    EXPECT_EQ(none.IR[3], 12288);
}

// MAC0 is the cross product of the edges from SXY0: 10*10 - 0*0 = 100. Swapping two vertices
// reverses the winding and so the sign.
TEST(Gte, NclipGivesTheWinding) {
    Gte g;
    g.SXY[0] = {0, 0};
    g.SXY[1] = {10, 0};
    g.SXY[2] = {0, 10};
    g.nclip();
    EXPECT_EQ(g.MAC[0], 100);
    std::swap(g.SXY[0], g.SXY[2]);
    g.nclip();
    EXPECT_EQ(g.MAC[0], -100);
}

// ZSF3 341 times 12000 is 4092000, and 4092000>>12 = 999. 0x1000 times 196605 exceeds 0xFFFF after
// the shift, so OTZ saturates. ZSF -1 read as 0xFFFF also overflows MAC0, which adds 0x10000.
TEST(Gte, AverageDepthAndItsLimits) {
    struct Case {
        bool four;
        uint16_t sz[4];
        int16_t zsf;
        uint16_t otz;
        uint32_t flag;
    } cases[] = {
        {false, {0, 4000, 4000, 4000}, 341, 999, 0},
        {true, {1000, 2000, 3000, 4000}, 256, uint16_t((256 * 10000) >> 12), 0},
        {false, {0, 0xFFFF, 0xFFFF, 0xFFFF}, 0x1000, 0xFFFF, 0x80040000u},
        {false, {0, 0xFFFF, 0xFFFF, 0xFFFF}, -1, 0xFFFF, 0x80050000u},  // ZSF read unsigned
    };
    for (const Case& c : cases) {
        Gte g;
        for (int i = 0; i < 4; ++i) g.SZ[i] = c.sz[i];
        if (c.four) {
            g.ZSF4 = c.zsf;
            g.avsz4();
        } else {
            g.ZSF3 = c.zsf;
            g.avsz3();
        }
        EXPECT_EQ(g.OTZ, c.otz) << c.zsf;
        EXPECT_EQ(g.FLAG, c.flag) << std::hex << g.FLAG;
    }
}

// 0x800 squared and shifted gives 0x400. 0x7FFF squared and shifted is far above 0x7FFF, so IR3
// saturates with 0x400000. gpf scales IR by IR0 0.5: 101 gives 50. RGB takes MAC>>4, so 2048 gives
// 128, 50 gives 3, and -2048 clamps to 0.
TEST(Gte, SquareOuterProductAndInterpolation) {
    Gte g;
    g.IR[1] = 0x800;
    g.IR[2] = -0x1000;
    g.IR[3] = 0x7FFF;
    g.sqr();
    EXPECT_EQ(g.IR[1], 0x400);
    EXPECT_EQ(g.IR[2], 0x1000);
    EXPECT_EQ(g.MAC[3], (0x7FFF * 0x7FFF) >> 12);
    EXPECT_EQ(g.IR[3], 0x7FFF);
    EXPECT_EQ(g.FLAG, 0x80400000u);

    // The outer product with the rotation diagonal: x cross y is z.
    Gte o;
    o.RT = {4096, 0, 0, 0, 0, 0, 0, 0, 0};  // D = (1, 0, 0)
    o.IR[1] = 0;
    o.IR[2] = 4096;
    o.IR[3] = 0;
    o.op();
    EXPECT_EQ(o.IR[1], 0);
    EXPECT_EQ(o.IR[2], 0);
    EXPECT_EQ(o.IR[3], 4096);

    Gte p;
    p.IR[0] = 0x800;
    p.IR[1] = 4096;
    p.IR[2] = -4096;
    p.IR[3] = 101;
    p.RGBC.code = 0x2C;
    p.gpf();
    EXPECT_EQ(p.IR[1], 2048);
    EXPECT_EQ(p.IR[2], -2048);
    EXPECT_EQ(p.IR[3], 50);
    EXPECT_EQ(p.RGB[2], (GteColor{128, 0, 3, 0x2C}));
    EXPECT_EQ(p.FLAG, 0x80100000u);  // G clamped to 0
}

// Channels work in 12.4. Red 200<<4 = 3200 moves halfway toward 0, giving 1600>>4 = 100. Blue
// moves from 0 halfway toward 4080, giving 2040>>4 = 127. With IR0 at 0x1000 the result reaches
// the far colour itself.
TEST(Gte, DepthCueMovesTheColourTowardTheFarColour) {
    Gte g;
    g.RGBC = {200, 100, 0, 0x30};
    g.FC = {0, 100 * 16, 255 * 16};  // far colour in 12.4
    g.IR[0] = 0x800;                  // half way
    g.dpcs();
    EXPECT_EQ(g.RGB[2], (GteColor{100, 100, 127, 0x30}));
    EXPECT_EQ(g.FLAG, 0u);

    Gte full;
    full.RGBC = {10, 20, 30, 0};
    full.FC = {50 * 16, 60 * 16, 70 * 16};
    full.IR[0] = 0x1000;
    full.dpcs();
    EXPECT_EQ(full.RGB[2], (GteColor{50, 60, 70, 0}));
}

// Each row multiplies the components and shifts by 12, then adds the translation: 2*4096>>12 + 1 =
// 3. In the overflow case only the bit for each row's direction of overflow is set, and the
// opposite bits in 0x0A000000 stay clear.
TEST(Gte, ComponentProductFlagsBothWays) {
    Gte g;
    g.multiplyMatrixVector(GteVector{2, 3, -4}, GteVector{4096, 4096, 4096}, GteTranslation{1, -1, 0});
    EXPECT_EQ(g.MAC[1], 3);
    EXPECT_EQ(g.MAC[2], 2);
    EXPECT_EQ(g.MAC[3], -4);
    EXPECT_EQ(g.FLAG, 0u);

    // Row 1 passes 2^43 - 1 and wraps negative; row 2 passes -2^43 and wraps
    // positive: IR takes the wrapped sign.
    Gte over;
    over.multiplyMatrixVector(GteVector{0x7FFF, -1, 0}, GteVector{0x7FFF, 1, 0}, GteTranslation{INT32_MAX, INT32_MIN, 0});
    EXPECT_EQ(over.FLAG & 0xC4000000u, 0xC4000000u);
    EXPECT_EQ(over.FLAG & 0x0A000000u, 0u);
    EXPECT_EQ(over.IR[1], -0x8000);
    EXPECT_EQ(over.IR[2], 0x7FFF);
    EXPECT_EQ(over.FLAG & 0x01800000u, 0x01800000u);
}

// multiplyMatrixVector with its default arguments gives the same IR as mvmva with the shift on and
// no limit.
TEST(Gte, MatrixVectorFormsMatchMvmva) {
    const GteMatrix m{4096, 100, -200, 300, 2048, 0, -4096, 0, 8192};
    const GteVector v{1000, -2000, 3000};
    const GteTranslation t{5, -6, 7};
    Gte viaRegisters;
    viaRegisters.RT = m;
    viaRegisters.TR = t;
    setV(viaRegisters, 1, v[0], v[1], v[2]);
    viaRegisters.mvmva(0, 1, 0, true, false);
    Gte direct;
    direct.multiplyMatrixVector(m, v, t, true, false);
    Gte shifted;
    shifted.multiplyMatrixVector(m, v, t);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(direct.MAC[i], viaRegisters.MAC[i]);
        EXPECT_EQ(shifted.IR[i], viaRegisters.IR[i]);
    }
}

// Counts the leading bits that equal the sign bit. For 0 and -1 that is all 32. 4096 has its top
// set bit at position 12, giving 19 leading zeros. -4097, its complement, gives 19 leading ones.
TEST(Gte, LeadingSignCount) {
    struct Case {
        int32_t x;
        int count;
    } cases[] = {{1, 31}, {int32_t(0x80000000u), 1}, {0, 32}, {-1, 32}, {0x7FFFFFFF, 1}, {4096, 19}, {-4097, 19}};
    for (const Case& c : cases) EXPECT_EQ(Gte::lzcs(c.x), c.count) << c.x;
}

// Each push shifts the FIFO and saturates the new entry: SZ to 0..0xFFFF, SXY to -0x400..0x3FF.
// MAC0 keeps the low 32 bits, so INT32_MIN-1 reads back as INT32_MAX. FLAG bits only accumulate,
// never clear. saturate returns the clamped value and sets the bit it is given.
TEST(Gte, FifoPushesSaturateAndFlagsAccumulate) {
    Gte g;
    g.pushSz(-1);
    EXPECT_EQ(g.SZ[3], 0);
    g.pushSz(0x12345);
    EXPECT_EQ(g.SZ[3], 0xFFFF);
    EXPECT_EQ(g.SZ[2], 0);
    g.pushSxy(-5000, 5000);
    EXPECT_EQ(g.SXY[2], (GteXy{-0x400, 0x3FF}));
    EXPECT_EQ(g.FLAG, 0x80040000u | 0x80004000u | 0x80002000u);
    g.setOtz(int64_t(-1) << 12);
    EXPECT_EQ(g.OTZ, 0);
    g.setOtz(int64_t(0x10000) << 12);
    EXPECT_EQ(g.OTZ, 0xFFFF);
    g.setMac0(int64_t(INT32_MAX) + 1);
    g.setMac0(int64_t(INT32_MIN) - 1);
    EXPECT_EQ(g.MAC[0], INT32_MAX);
    EXPECT_EQ(g.FLAG, 0x80040000u | 0x80004000u | 0x80002000u | 0x80010000u | 0x80008000u);
    EXPECT_EQ(g.saturate(5, 0, 3, 0x1000), 3);
    EXPECT_EQ(g.FLAG & 0x1000u, 0x1000u);
}

// Index 2 returns the stored vertex. Indices -1 and 3 throw "getV: wrong index", and rtp throws
// for the same indices.
TEST(Gte, AVertexIndexOutsideTheThreeIsAnError) {
    Gte g = screenGte();
    setV(g, 2, 7, 8, 9);
    EXPECT_EQ(g.getV(2), (GteVertex{7, 8, 9}));
    for (int bad : {-1, 3}) {
        try {
            g.getV(bad);
            ADD_FAILURE() << "no error for index " << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "getV: wrong index");
        }
        EXPECT_THROW(g.rtp(bad, true), std::runtime_error);
    }
}
