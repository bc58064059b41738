/*
 * A menu box is built from flat quads, lines and single dots, in this order: the optional black
 * fill with its side lines, a 4-pixel band inset one pixel, rows of 2 x 2 beads on that band, the
 * edge lines, then the corner dots. A later step is meant to cover an earlier one where they
 * overlap, so the order of steps matters when moving pieces.
 */
#include "UiBox.h"
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/GpuPrimitives.h>

namespace {
constexpr uint32_t kBoxOutline = 0x000000;
constexpr uint32_t kBand = 0x4C4586;
constexpr uint32_t kBeadLight = 0x8672B7;
constexpr uint32_t kBeadDark = 0x340E4F;
constexpr uint32_t kGrey = 0x413E56;
constexpr uint32_t kPlum = 0x341845;
constexpr uint32_t kCornerShade = 0x3B2D56;
constexpr uint32_t kFillCorner = 0x525259;
constexpr int32_t kBeadStep = 3;

// Every fourth bead is the odd one out; the others alternate.
uint32_t beadColour(int32_t i, uint32_t fourth, uint32_t even, uint32_t odd) {
    // For i = 0 to 5 this gives even, odd, even, fourth, even, odd: i = 3, 7, 11 take the fourth
    // colour.
    if ((i + 1) % 4 == 0) return fourth;
    return i % 2 == 0 ? even : odd;
}

void bead(int32_t x, int32_t y, uint32_t colour) { ui::chainFlatQuad(x, y, x + 2, y + 2, colour); }

void dot(int32_t x, int32_t y, uint32_t colour) {
    const uint32_t position = gpuprim::xy(x, y);
    drawDot(&position, &colour);
}
}  // namespace

void drawUIBox(int16_t x, int16_t y, int16_t w, int16_t h, bool filled) {
    using ui::chainFlatQuad;
    using ui::chainLine;
    const int32_t r = x + w, b = y + h;
    if (filled) {
        // The fill reaches one row above and below the box, and the two lines one column outside
        // each side.
        chainFlatQuad(x, y - 1, r, b + 1, kBoxOutline);
        chainLine(x - 1, y, x - 1, b - 1, kBoxOutline);
        chainLine(r, y, r, b - 1, kBoxOutline);
    }
    chainFlatQuad(x + 1, y + 1, r - 1, y + 5, kBand);
    chainFlatQuad(x + 1, b - 5, r - 1, b - 1, kBand);
    chainFlatQuad(x + 1, y + 5, x + 5, b - 5, kBand);
    chainFlatQuad(r - 5, y + 5, r - 1, b - 5, kBand);

    // Beads go every 3 pixels from x + 2; with w = 40, (40 - 4) / 3 = 12, so i runs 0 to 12 and
    // the last bead sits at x + 38, ending at r.
    for (int32_t i = 0; i <= (w - 4) / kBeadStep; ++i) {
        const uint32_t colour = beadColour(i, kPlum, kGrey, kBeadDark);
        bead(x + 2 + kBeadStep * i, y + 2, colour);
        bead(x + 2 + kBeadStep * i, b - 4, colour);
    }
    // The side beads stop short of the corners, which the top and bottom
    // rows already fill: a box 10 high has none.
    for (int32_t j = 1; j < (h - 4) / kBeadStep - 1; ++j) {
        // The sides pass the colours in another order than the rows; with h = 40, (40 - 4) / 3 =
        // 12, so j runs 1 to 10, the first bead at y + 5.
        const uint32_t colour = beadColour(j, kBeadDark, kGrey, kPlum);
        bead(x + 2, y + 5 + kBeadStep * (j - 1), colour);
        bead(r - 4, y + 5 + kBeadStep * (j - 1), colour);
    }

    chainLine(x + 1, y, r - 2, y, kBeadLight);
    chainLine(x + 1, b - 1, r - 2, b - 1, kBeadDark);
    chainLine(x, y + 1, x, b - 2, kBeadDark);
    chainLine(r - 1, y + 1, r - 1, b - 2, kBeadDark);
    chainLine(x + 5, y + 5, r - 7, y + 5, kBeadDark);
    chainLine(x + 5, b - 6, r - 7, b - 6, kGrey);
    chainLine(x + 5, y + 6, x + 5, b - 6, kBeadDark);
    chainLine(r - 6, y + 6, r - 6, b - 6, kGrey);

    dot(r - 6, y + 5, kCornerShade);
    dot(r - 6, b - 6, kBeadDark);
    // Only a filled box sets its four corner pixels to kFillCorner.
    if (filled) {
        dot(x, y, kFillCorner);
        dot(r - 1, y, kFillCorner);
        dot(x, b - 1, kFillCorner);
        dot(r - 1, b - 1, kFillCorner);
    }
}
