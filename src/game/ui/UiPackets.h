// The GP0 packets the screens draw with, each chained to the GPU as soon as
// it is written so that 2D drawing happens in call order: one-word settings
// (draw mode, texture window), flat quads, lines, plain and textured
// rectangles. All come from the current frame's arena.
#pragma once

#include <engine/packets/GpuPrimitives.h>

#include <cstdint>

namespace ui {

// Textured rectangles of a fixed size: GP0 0x75 is 8 x 8 and 0x7D 16 x 16,
// both drawn raw (the texels as they are).
struct FixedSprite {
    static constexpr uint8_t kRaw8x8 = 0x75;
    static constexpr uint8_t kRaw16x16 = 0x7D;
    uint32_t colour, xy, uv;
};

// GP0 0x65: a raw textured rectangle of any size.
inline constexpr uint8_t kRawSprite = 0x65;
// The colour word of raw rectangles, which the GPU ignores.
inline constexpr uint32_t kNeutral = 0x808080;

// GP0 E2 for an 8 x 8 tile at texel (u, v) of the page, repeated over
// whatever is drawn under it; kNoTextureWindow ends the repetition.
constexpr uint32_t tileWindow(uint8_t u, uint8_t v) {
    constexpr uint32_t kWholeMask = 0x1F;
    return gp0::TextureWindowWord::make(kWholeMask, kWholeMask, u / 8u, v / 8u).raw;
}
inline constexpr uint32_t kNoTextureWindow = gp0::TextureWindowWord::make(0, 0, 0, 0).raw;
// GP0 E1 with no texture page bits: back to the page-0 defaults.
inline constexpr uint32_t kDefaultDrawMode = gpuprim::drawMode(gp0::DrawModeWord{0});

// GP0 0x64, or 0x66 while the screens draw sprites semi-transparent.
uint8_t spriteCode();

void chainWord(uint32_t word);
// A flat quad with corners (x0, y0), (x1, y0), (x0, y1), (x1, y1).
void chainFlatQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, bool semiTransparent = false);
void chainLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
void chainRectangle(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, bool semiTransparent);
// Any size: GP0 0x64 (0x66 semi-transparent) modulated by the colour, or
// 0x65 raw; u and v as given.
void chainSprite(uint8_t code, uint32_t colour, int32_t x, int32_t y, uint8_t u, uint8_t v, uint16_t clut,
                 int32_t w, int32_t h);
void chainFixedSprite(uint8_t code, int32_t x, int32_t y, uint8_t u, uint8_t v, uint16_t clut);

}  // namespace ui
