/*
 * Draws the debug line ring as text packets in the current primitive buffer, oldest line first.
 * The line ring and the on/off flag are globals shared with the code that writes the lines.
 */
#include "DebugText.h"

#include <engine/draw2d/TextDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

#include <cstdio>

bool debugTextEnabled = false;
DebugTextRing debugTextLines;

void drawDebugText() {
    if (!defaultFont) {
        std::puts("[error] debug font not set!");
        return;
    }
    const int32_t next = debugTextLines.next;
    int16_t y = 16;
    auto drawRun = [&](int32_t from, int32_t to) {
        for (int32_t i = from; i < to; ++i) {
            const eastl::string& line = debugTextLines.lines[i];
            if (line.empty()) continue;
            drawText(currentPrimitiveBuffer(), *gpu, line.data(), line.size(), gpuprim::xy(16, y), 0xFFFFFF,
                     *defaultFont, false);
            y = int16_t(y + defaultFont->lineHeight);
        }
    };
    // With `next` in range, `next` up to the end holds the older lines; for `next` = 5 the draw
    // order is 5..19, then 0..4.
    if (next >= 0 && next < DebugTextRing::kLines) {
        drawRun(next, DebugTextRing::kLines);
        drawRun(0, next);
    } else {
        drawRun(0, next < 0 ? 0 : DebugTextRing::kLines);
    }
}
