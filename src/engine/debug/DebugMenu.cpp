/*
 * Draws the debug menu's lines one under another from the pen. Each call compares its running line
 * count with the cursor, which picks the highlighted line and decides whether select answers it.
 */
#include "DebugMenu.h"

#include <engine/draw2d/TextDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

namespace {

// Returns the pen after the text; without a font nothing is drawn.
uint32_t print(const DebugMenu& menu, const char* text, size_t length, uint32_t position, uint32_t colour) {
    if (!menu.font) return position;
    return drawText(currentPrimitiveBuffer(), *gpu, text, length, position, colour, *menu.font, false);
}

}  // namespace

void DebugMenu::beginFrame() {
    x = kLeft;
    y = kTop;
    entryCount = 0;
}

bool DebugMenu::drawEntry(const char* text, size_t length, uint32_t colour) {
    // Lines are numbered in drawing order from beginFrame. With cursor 2, the third line drawn
    // (entryCount 2) is the highlighted one, at y = 16 + 2 * 10 = 36.
    const bool underCursor = entryCount == cursor;
    print(*this, text, length, gpuprim::xy(x, y), underCursor ? kYellow : colour);
    y = int16_t(y + kLineHeight);
    ++entryCount;
    return underCursor && selectPressed;
}

bool DebugMenu::drawToggle(const char* text, size_t length, bool* value) {
    const bool underCursor = entryCount == cursor;
    const bool chosen = underCursor && selectPressed;
    // The value flips before it is drawn, so the mark shows the new state in the same frame it was
    // chosen.
    if (chosen) *value = !*value;
    static constexpr char kOn[] = "[*] ";
    static constexpr char kOff[] = "[ ] ";
    const uint32_t pen = gpuprim::xy(x, y);
    const uint32_t end = *value ? print(*this, kOn, sizeof kOn - 1, pen, kGreen) : print(*this, kOff, sizeof kOff - 1, pen, kRed);
    // The label goes on where the mark ended, on the same line.
    print(*this, text, length, end, underCursor ? kYellow : kWhite);
    y = int16_t(y + kLineHeight);
    ++entryCount;
    return chosen;
}
