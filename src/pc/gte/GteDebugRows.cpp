/*
 * Builds the label and text rows the overlay shows for a register block, without changing it.
 * Counters and 16-bit integers print in decimal through the debugRow overloads. 4.12 registers
 * print as reals, so 4096 shows as 1.000 and 2048 as 0.500. MAC, TR and the screen offset are
 * narrowed or shifted into that form first.
 */
#include "GteDebugRows.h"

#include <fmt/format.h>

#include <utility>

namespace {

// Registers hold 4.12 fixed point; the overlay shows them as real numbers.
float fraction(int32_t v) { return float(v) / 4096.0f; }

// Prints the nine elements as three newline-separated rows in row-major order, so the first line
// of the rotation matrix is RT11, RT12, RT13.
std::string matrixText(const GteMatrix& m) {
    return fmt::format("[{:.3f}, {:.3f}, {:.3f}]\n[{:.3f}, {:.3f}, {:.3f}]\n[{:.3f}, {:.3f}, {:.3f}]", fraction(m[0]),
                       fraction(m[1]), fraction(m[2]), fraction(m[3]), fraction(m[4]), fraction(m[5]), fraction(m[6]),
                       fraction(m[7]), fraction(m[8]));
}

}  // namespace

DebugRow debugRow(const char* label, uint16_t value) { return {label, fmt::format("{}", value)}; }
DebugRow debugRow(const char* label, int16_t value) { return {label, fmt::format("{}", value)}; }
DebugRow debugRow(const char* label, int32_t value) { return {label, fmt::format("{}", value)}; }
DebugRow debugRow(const char* label, std::string text) { return {label, std::move(text)}; }

std::vector<DebugRow> gteDebugRows(const Gte& g) {
    std::vector<DebugRow> rows;
    // Thirty-two zero-padded binary digits, with bit 31 (the error bit) leftmost.
    rows.push_back(debugRow("FLAG", fmt::format("{:032b}", g.FLAG)));
    rows.push_back(debugRow("otz", g.OTZ));
    // The label strings are temporaries, but debugRow copies them into the row before the full
    // expression ends.
    for (int i = 0; i < 3; ++i)
        rows.push_back(debugRow(fmt::format("SXY{}", i).c_str(), fmt::format("({}, {})", g.SXY[i].x, g.SXY[i].y)));
    for (int i = 0; i < 4; ++i) rows.push_back(debugRow(fmt::format("SZ{}", i).c_str(), g.SZ[i]));
    rows.push_back(debugRow("ZSF3", fmt::format("{:3f}", fraction(g.ZSF3))));
    rows.push_back(debugRow("ZSF4", fmt::format("{:3f}", fraction(g.ZSF4))));
    rows.push_back(debugRow("IR", fmt::format("({:.3f}, {:.3f}, {:.3f}, {:.3f})", fraction(g.IR[0]), fraction(g.IR[1]),
                                              fraction(g.IR[2]), fraction(g.IR[3]))));
    // Only the low 16 bits of a MAC are shown.
    for (int i = 0; i < 4; ++i)
        rows.push_back(
            debugRow(fmt::format("MAC{}", i).c_str(), fmt::format("{:3f}", fraction(int16_t(uint16_t(g.MAC[i]))))));
    rows.push_back(debugRow("H", g.H));
    // The screen offset is 16.16: shifted down by 4 it reads as 4.12.
    rows.push_back(debugRow("OFX", fmt::format("{:3f}", fraction(g.OFX >> 4))));
    // Example: OFY = 120 << 16 becomes 120 << 12 after the shift and shows as 120.000.
    rows.push_back(debugRow("OFY", fmt::format("{:3f}", fraction(g.OFY >> 4))));
    rows.push_back(debugRow("DQA", g.DQA));
    rows.push_back(debugRow("DQB", g.DQB));
    for (int i = 0; i < 3; ++i)
        rows.push_back(debugRow(fmt::format("V{}", i).c_str(),
                                fmt::format("({:.3f}, {:.3f}, {:.3f})", fraction(g.VXY[i].x), fraction(g.VXY[i].y),
                                            fraction(g.VZ[i]))));
    // As with MAC, only the low 16 bits are kept and read as signed. TRX = 0x12345 shows as 0x2345
    // / 4096 ≈ 2.204, and 0xF000 shows as -1.000.
    rows.push_back(debugRow("TR", fmt::format("({:.3f}, {:.3f}, {:.3f})", fraction(int16_t(uint16_t(g.TR[0]))),
                                              fraction(int16_t(uint16_t(g.TR[1]))),
                                              fraction(int16_t(uint16_t(g.TR[2]))))));
    // The rotation, light and colour matrices, each as three lines of text from matrixText.
    rows.push_back(debugRow("R", matrixText(g.RT)));
    rows.push_back(debugRow("L", matrixText(g.LLM)));
    rows.push_back(debugRow("C", matrixText(g.LCM)));
    return rows;
}
