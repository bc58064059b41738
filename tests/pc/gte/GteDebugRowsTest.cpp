/*
 * Tests gteDebugRows, which turns a Gte's registers into labelled text rows in a fixed display
 * order. It also tests debugRow, which formats one integer or string value. Fixed-point registers
 * are printed as decimals: 4.12 values with three or six decimals, and the offsets as 16.16.
 */
#include <pc/gte/GteDebugRows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Returns the first row with the given label. If there is none, it records a test failure and
// returns an empty string, so the comparison that follows fails too.
std::string textOf(const std::vector<DebugRow>& rows, const std::string& label) {
    for (const DebugRow& row : rows)
        if (row.label == label) return row.text;
    ADD_FAILURE() << "no row " << label;
    return {};
}
}  // namespace

TEST(GteDebugRows, LabelsInDisplayOrder) {
    std::vector<std::string> labels;
    for (const DebugRow& row : gteDebugRows(Gte{})) labels.push_back(row.label);
    const std::vector<std::string> expected = {"FLAG", "otz",  "SXY0", "SXY1", "SXY2", "SZ0", "SZ1", "SZ2",
                                               "SZ3",  "ZSF3", "ZSF4", "IR",   "MAC0", "MAC1", "MAC2", "MAC3",
                                               "H",    "OFX",  "OFY",  "DQA",  "DQB",  "V0",  "V1",  "V2",
                                               "TR",   "R",    "L",    "C"};
    EXPECT_EQ(labels, expected);
}

// Worked values: ZSF3 341/4096 prints as 0.083252, and IR 2048 prints as 0.500. Only the low 16
// bits of MAC and TR are shown, so 69632 (0x11000) prints as 1.000. MAC2 -1 prints as -1/4096. OFX
// 160*65536 prints as 160. FLAG prints as 32 binary digits, with the top bit first.
TEST(GteDebugRows, RegisterTexts) {
    Gte g;
    g.FLAG = 0x80000000u;
    g.OTZ = 999;
    g.SXY[1] = {-5, 300};
    g.SZ[3] = 65535;
    g.ZSF3 = 341;
    g.ZSF4 = 256;
    g.IR[0] = 2048;
    g.IR[1] = -4096;
    g.MAC[1] = 69632;  // only the low 16 bits (4096) show
    g.MAC[2] = -1;
    g.H = 250;
    g.OFX = 160 * 65536;
    g.OFY = -120 * 65536;
    g.DQA = -100;
    g.DQB = -7;
    g.VXY[2] = {4096, -2048};
    g.VZ[2] = 1024;
    g.TR = {0x11000, -4096, 0};
    g.RT = {4096, 0, 0, 0, 2048, 0, 0, 0, -4096};

    struct Case {
        const char* label;
        const char* text;
    } cases[] = {
        {"FLAG", "10000000000000000000000000000000"},
        {"otz", "999"},
        {"SXY0", "(0, 0)"},
        {"SXY1", "(-5, 300)"},
        {"SZ3", "65535"},
        {"ZSF3", "0.083252"},
        {"ZSF4", "0.062500"},
        {"IR", "(0.500, -1.000, 0.000, 0.000)"},
        {"MAC1", "1.000000"},
        {"MAC2", "-0.000244"},
        {"H", "250"},
        {"OFX", "160.000000"},
        {"OFY", "-120.000000"},
        {"DQA", "-100"},
        {"DQB", "-7"},
        {"V2", "(1.000, -0.500, 0.250)"},
        {"TR", "(1.000, -1.000, 0.000)"},
        {"R", "[1.000, 0.000, 0.000]\n[0.000, 0.500, 0.000]\n[0.000, 0.000, -1.000]"},
        {"L", "[0.000, 0.000, 0.000]\n[0.000, 0.000, 0.000]\n[0.000, 0.000, 0.000]"},
    };
    const std::vector<DebugRow> rows = gteDebugRows(g);
    for (const Case& c : cases) EXPECT_EQ(textOf(rows, c.label), c.text) << c.label;

    EXPECT_EQ(textOf(gteDebugRows(Gte{}), "FLAG"), std::string(32, '0'));
}

// Each integer type prints in its full range, including the most negative values.
TEST(GteDebugRows, RowForms) {
    EXPECT_EQ(debugRow("a", uint16_t(65535)), (DebugRow{"a", "65535"}));
    EXPECT_EQ(debugRow("b", int16_t(-32768)), (DebugRow{"b", "-32768"}));
    EXPECT_EQ(debugRow("c", int32_t(INT32_MIN)), (DebugRow{"c", "-2147483648"}));
    EXPECT_EQ(debugRow("d", std::string("text")), (DebugRow{"d", "text"}));
}
