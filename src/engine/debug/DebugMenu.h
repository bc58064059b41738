// The record the debug menu prints its lines through: font, cursor, pen and
// the line buffer reused from line to line.
#pragma once

#include <EASTL/string.h>

#include <cstdint>

struct Font;

struct DebugMenu {
    const Font* font = nullptr;
    bool open = false;
    // Index of the highlighted line.
    int32_t cursor = 0;
    // Set in the frame the player confirms the highlighted line.
    uint8_t activated = 0;
    // x in the low 16 bits, y in the high 16 bits.
    uint32_t pen = 0;
    // Lines printed this frame; the menu resets it at the start of a frame.
    int32_t lineCount = 0;
    eastl::string line;
    // Cross or Start pressed this frame.
    bool selectPressed = false;
    // Triangle pressed this frame.
    bool backPressed = false;
    int32_t page = 0;
};
