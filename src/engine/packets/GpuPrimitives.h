// Typed views of the GPU packets the engine writes: the GP0 words of each
// primitive in order, behind a packet header, and the helpers that pack
// their colour, position and texture words.
#pragma once

#include <pc/gpu/Fragment.h>
#include <pc/gpu/GpuCommand.h>

#include <cstdint>

namespace gpuprim {

// A packet in an arena: the link header, then the body's words.
template <class Body>
struct Packet {
    Fragment header;
    Body body;
};

inline constexpr uint32_t kSemiTransparent = gp0::kSemiTransparent;
inline constexpr uint32_t kColourMask = 0xFFFFFF;

// The first word of a drawing command: command byte and 24-bit colour.
constexpr uint32_t command(uint8_t code, uint32_t colour) { return uint32_t(code) << 24 | (colour & kColourMask); }
// A screen position as the GTE's SXY holds it: y high, x low.
constexpr uint32_t xy(int32_t x, int32_t y) { return uint32_t(uint16_t(y)) << 16 | uint16_t(x); }
constexpr int16_t xOf(uint32_t xy) { return int16_t(xy & 0xFFFF); }
constexpr int16_t yOf(uint32_t xy) { return int16_t(xy >> 16); }
// Texture coordinates with a colour-table or texture-page word above them.
constexpr uint32_t texcoord(uint8_t u, uint8_t v, uint16_t high = 0) {
    return uint32_t(high) << 16 | uint32_t(v) << 8 | u;
}
// 0x00BBGGRR from its three channels.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr uint8_t red(uint32_t c) { return uint8_t(c); }
constexpr uint8_t green(uint32_t c) { return uint8_t(c >> 8); }
constexpr uint8_t blue(uint32_t c) { return uint8_t(c >> 16); }

// GP0 E1 with a texture-page word; E6 mask settings.
constexpr uint32_t drawMode(uint16_t page) { return uint32_t(gp0::kDrawMode) << 24 | page; }
inline constexpr uint32_t kMaskOff = uint32_t(gp0::kMask) << 24;
// Every pixel drawn gets its mask bit, and masked pixels are not drawn over.
inline constexpr uint32_t kMaskSetAndCheck = kMaskOff | 3;
inline constexpr uint32_t kMaskSet = kMaskOff | 1;
// Texture-page bits of a draw-mode word.
inline constexpr uint16_t kPageDither = gp0::DrawModeWord::kDither;
inline constexpr uint16_t kPageSemiModeMask = 0x60;
inline constexpr uint16_t kPageSemiSubtract = 2 << gp0::DrawModeWord::kSemiModeShift;

// One-word packets: draw mode, mask setting.
struct Word {
    uint32_t word;
};

// GP0 0x34: textured gouraud triangle.
struct TexturedGouraudTriangle {
    static constexpr uint8_t kCode = 0x34;
    uint32_t colour0, xy0, uv0;  // uv0 carries the colour table
    uint32_t colour1, xy1, uv1;  // uv1 carries the texture page
    uint32_t colour2, xy2, uv2;
};

// GP0 0x3C: textured gouraud quad.
struct TexturedGouraudQuad {
    static constexpr uint8_t kCode = 0x3C;
    uint32_t colour0, xy0, uv0;
    uint32_t colour1, xy1, uv1;
    uint32_t colour2, xy2, uv2;
    uint32_t colour3, xy3, uv3;
};

// GP0 0x30: gouraud triangle.
struct GouraudTriangle {
    static constexpr uint8_t kCode = 0x30;
    uint32_t colour0, xy0, colour1, xy1, colour2, xy2;
};

// GP0 0x38: gouraud quad.
struct GouraudQuad {
    static constexpr uint8_t kCode = 0x38;
    uint32_t colour0, xy0, colour1, xy1, colour2, xy2, colour3, xy3;
};

// GP0 0x20: flat triangle.
struct FlatTriangle {
    static constexpr uint8_t kCode = 0x20;
    uint32_t colour, xy0, xy1, xy2;
};

// GP0 0x28: flat quad.
struct FlatQuad {
    static constexpr uint8_t kCode = 0x28;
    uint32_t colour, xy0, xy1, xy2, xy3;
};

// GP0 0x2C: flat-coloured textured quad.
struct FlatTexturedQuad {
    static constexpr uint8_t kCode = 0x2C;
    uint32_t colour;
    uint32_t xy0, uv0;
    uint32_t xy1, uv1;
    uint32_t xy2, uv2;
    uint32_t xy3, uv3;
};

// GP0 0x64: textured rectangle of any size.
struct Sprite {
    static constexpr uint8_t kCode = 0x64;
    uint32_t colour, xy, uv, size;
};

// GP0 0x40: monochrome line.
struct Line {
    static constexpr uint8_t kCode = 0x40;
    uint32_t colour, xy0, xy1;
};

// GP0 0x68: one-pixel rectangle.
struct Dot {
    static constexpr uint8_t kCode = 0x68;
    uint32_t colour, xy;
};

}  // namespace gpuprim
