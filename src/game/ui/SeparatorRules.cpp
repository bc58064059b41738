#include "SeparatorRules.h"
#include "UiPackets.h"

namespace {
// Colour of each line across the rule, and whether it reaches one pixel
// past both ends.
struct RuleLine {
    uint32_t colour;
    bool longer;
};
constexpr RuleLine kLines[] = {
    {0x664766, false}, {0x180A23, true}, {0xE7CFFF, true}, {0x180A23, true}, {0x664766, false},
};
}  // namespace

void drawHorizontalRule(int16_t x0, int16_t x1, int16_t y) {
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t extra = kLines[i].longer ? 1 : 0;
        ui::chainLine(x0 - extra, y + i, x1 + extra, y + i, kLines[i].colour);
    }
}

void drawVerticalRule(int16_t x, int16_t y0, int16_t y1) {
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t extra = kLines[i].longer ? 1 : 0;
        ui::chainLine(x + i, y0 - extra, x + i, y1 + extra, kLines[i].colour);
    }
}
