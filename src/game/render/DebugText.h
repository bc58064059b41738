// The developer's text lines over the frame: a ring of the last 20 lines
// written, drawn oldest first while debug text is on.
#pragma once

#include <EASTL/string.h>

#include <cstdint>

struct Font;

struct DebugTextRing {
    static constexpr int32_t kLines = 20;
    eastl::string lines[kLines];
    // Where the next line goes.
    int32_t next = 0;

    void add(const eastl::string& line) {
        lines[next % kLines] = line;
        next = (next + 1) % kLines;
    }
};

extern bool debugTextEnabled;
// The font the lines are drawn with (set by the game once its fonts are in);
// none set means nothing is drawn.
extern const Font* defaultFont;
extern DebugTextRing debugTextLines;

// From (16, 16) down by the font's line height, empty lines skipped: from
// the next-write index to the end, then from the start up to it (only the
// latter when the index lies past the ring). Without a font it reports
// "[error] debug font not set!" and draws nothing.
void drawDebugText();
