// Bitmap-font text as 2D packets chained straight to the GPU: one sprite (or
// one gradient quad) per glyph, after a draw-mode packet for the font's
// texture page. A newline starts the next line at the start position; text
// bytes are glyph indices 0-255.
#pragma once

#include "Font.h"
#include <engine/packets/PrimitiveBuffer.h>

#include <cstddef>
#include <cstdint>

class PsxGpu;

// Draws `length` bytes of text at `position` (x low 16 bits, y high) in a
// colour, and returns the pen after the text on the top of its last line
// (same packing). Coordinates are computed in 16 bits.
uint32_t drawTextWithTPage(PrimitiveBuffer& arena, PsxGpu& target, const char* text, size_t length, uint32_t position,
                           uint32_t colour, const Font& font);
// The same, with the texture-page packet only when `withTPage` is set.
uint32_t drawText(PrimitiveBuffer& arena, PsxGpu& target, const char* text, size_t length, uint32_t position,
                  uint32_t colour, const Font& font, bool withTPage);

// Text shaded from a top colour to a bottom colour (each halved), from the
// current frame's arena.
void drawTextGradient(const char* text, size_t length, int16_t x, int16_t y, uint8_t topRed, uint8_t topGreen,
                      uint8_t topBlue, uint8_t bottomRed, uint8_t bottomGreen, uint8_t bottomBlue, const Font& font);

// The colour table text takes from the font's texture.
uint16_t fontClut(const Font& font);
