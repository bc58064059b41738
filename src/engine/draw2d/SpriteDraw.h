// 2D packets chained straight to the GPU in the order they are written:
// textured sprites and quads from a loaded texture, dots and rectangle
// outlines. Coordinates are signed 16-bit screen pixels; colours 0xBBGGRR.
// The sprite and quad writers halve the caller's colour per channel (0xFFFFFF
// becomes 0x7F7F7F, just under the GPU's neutral 0x80).
#pragma once

#include <engine/packets/PrimitiveBuffer.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>

class PsxGpu;

// While set, sprites and textured quads are drawn semi-transparent; the
// game's screens set and clear it around such drawing.
extern bool spriteSemiTransparency;

// A clut index of -1 selects the texture's single colour table.
inline constexpr int32_t kSingleClut = -1;

// The colour-table id a clut index selects; an index the texture does not
// have falls back to its single table instead of reading past the list.
uint16_t selectClut(const TextureInfo& texture, int32_t clutIndex);

// Sprites take their texture page from the GPU's current draw mode; the
// texture's offsets inside its page are added to u and v (modulo 256).
void drawSpriteWithClut(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                        uint16_t width, uint16_t height, int32_t clutIndex);
void drawSpriteTinted(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                      uint16_t width, uint16_t height, uint32_t colour, int32_t clutIndex);
// With `withTPage`, a draw-mode packet for the texture's page comes first.
void drawSpriteWithTPage(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                         uint16_t width, uint16_t height, uint32_t colour, bool withTPage, int32_t clutIndex);

// A texture rectangle of textureWidth x textureHeight texels stretched over
// screenWidth x screenHeight pixels; u and v are used as given.
void drawTexturedQuad(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                      uint8_t textureWidth, uint8_t textureHeight, int16_t screenWidth, int16_t screenHeight,
                      uint8_t red, uint8_t green, uint8_t blue, int32_t clutIndex);
// A 28 x 34 texel icon shown as 58 x 70 pixels with colour table 13, in
// the GPU's neutral colour 0x808080 (its texels unchanged).
void drawIconQuad(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v);

// One pixel, from the current frame's arena; position x low, y high.
void drawDot(const uint32_t* position, const uint32_t* colour);
// The border pixels of a width x height rectangle as four lines.
void drawRectOutline(PsxGpu& target, PrimitiveBuffer& arena, int16_t x, int16_t y, int16_t width, int16_t height,
                     uint32_t colour);

// The draw-mode packet of a texture page; dithering is always cleared.
void chainTexturePage(PsxGpu& target, PrimitiveBuffer& arena, uint16_t tpage);
