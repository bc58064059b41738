// Text of the screens: the plain bitmap text printer, the shadowed gradient
// text of menus and notices, and integer formatting for counters.
#pragma once

#include <engine/draw2d/Font.h>
#include <engine/draw2d/TextDraw.h>

#include <cstddef>
#include <cstdint>

// drawText (engine/draw2d/TextDraw.h) is the kit's text printer. It returns
// the pen after the text on the top of its last line, so text drawn at the
// returned position continues on the same line: the debug menu's toggle
// labels sit right after their marks.

// A dark shadow one pixel right and one down, then the text shaded from a
// light to a darker lilac (dimmed: darker still) five pixels above y.
void drawTextShadowed(const char* text, size_t length, int16_t x, int16_t y, const Font& font, bool dimmed);
// The same, never dimmed, setting the font's texture page first.
void drawTextShadowedWithTPage(const char* text, size_t length, int16_t x, int16_t y, const Font& font);

// The decimal text of a value in one static buffer, overwritten by the next
// call.
const char* formatInt(int value);
