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
inline constexpr uint32_t kColourMask = gp0::kColourMask;

// The first word of a drawing command: command byte and 24-bit colour.
constexpr uint32_t command(uint8_t code, uint32_t colour) { return gp0::CommandWord::make(code, colour).raw; }
// A screen position as the GTE's SXY holds it: y high, x low. Sizes of
// rectangles take the same form (width, height).
constexpr uint32_t xy(int32_t x, int32_t y) { return gp0::VertexWord::make(x, y).raw; }
constexpr int16_t xOf(uint32_t xy) { return gp0::VertexWord{xy}.x(); }
constexpr int16_t yOf(uint32_t xy) { return gp0::VertexWord{xy}.y(); }
// Texture coordinates with a colour-table or texture-page word above them.
constexpr uint32_t texcoord(uint8_t u, uint8_t v, uint16_t high = 0) { return gp0::TexCoordWord::make(u, v, high).raw; }
// 0x00BBGGRR from its three channels.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr uint8_t red(uint32_t c) { return uint8_t(c); }
constexpr uint8_t green(uint32_t c) { return uint8_t(c >> 8); }
constexpr uint8_t blue(uint32_t c) { return uint8_t(c >> 16); }

// GP0 E1 with a texture-page word; E6 mask settings.
constexpr uint32_t drawMode(gp0::DrawModeWord mode) { return mode.command(); }
constexpr uint32_t drawMode(uint16_t page) { return gp0::DrawModeWord{page}.command(); }
inline constexpr uint32_t kMaskOff = gp0::MaskWord::make(false, false).raw;
// Every pixel drawn gets its mask bit, and masked pixels are not drawn over.
inline constexpr uint32_t kMaskSetAndCheck = gp0::MaskWord::make(true, true).raw;
inline constexpr uint32_t kMaskSet = gp0::MaskWord::make(true, false).raw;
// Texture-page bits of a draw-mode word.
inline constexpr uint16_t kPageDither = gp0::DrawModeWord::kDither;
inline constexpr uint16_t kPageSemiModeMask = gp0::DrawModeWord::kSemiModeMask;

// One-word packets: draw mode, mask setting.
struct Word {
    uint32_t word;
};

// Textured gouraud triangle.
struct TexturedGouraudTriangle {
    static constexpr uint8_t kCode = gp0::kTexturedGouraudTriangle;
    uint32_t colour0, xy0, uv0;  // uv0 carries the colour table
    uint32_t colour1, xy1, uv1;  // uv1 carries the texture page
    uint32_t colour2, xy2, uv2;
};

// Textured gouraud quad.
struct TexturedGouraudQuad {
    static constexpr uint8_t kCode = gp0::kTexturedGouraudQuad;
    uint32_t colour0, xy0, uv0;
    uint32_t colour1, xy1, uv1;
    uint32_t colour2, xy2, uv2;
    uint32_t colour3, xy3, uv3;
};

// Gouraud triangle.
struct GouraudTriangle {
    static constexpr uint8_t kCode = gp0::kGouraudTriangle;
    uint32_t colour0, xy0, colour1, xy1, colour2, xy2;
};

// Gouraud quad.
struct GouraudQuad {
    static constexpr uint8_t kCode = gp0::kGouraudQuad;
    uint32_t colour0, xy0, colour1, xy1, colour2, xy2, colour3, xy3;
};

// Flat triangle.
struct FlatTriangle {
    static constexpr uint8_t kCode = gp0::kFlatTriangle;
    uint32_t colour, xy0, xy1, xy2;
};

// Flat quad.
struct FlatQuad {
    static constexpr uint8_t kCode = gp0::kFlatQuad;
    uint32_t colour, xy0, xy1, xy2, xy3;
};

// Flat-coloured textured quad.
struct FlatTexturedQuad {
    static constexpr uint8_t kCode = gp0::kFlatTexturedQuad;
    uint32_t colour;
    uint32_t xy0, uv0;
    uint32_t xy1, uv1;
    uint32_t xy2, uv2;
    uint32_t xy3, uv3;
};

// Textured rectangle of any size.
struct Sprite {
    static constexpr uint8_t kCode = gp0::kSprite;
    uint32_t colour, xy, uv, size;
};

// Monochrome line.
struct Line {
    static constexpr uint8_t kCode = gp0::kLine;
    uint32_t colour, xy0, xy1;
};

// One-pixel rectangle.
struct Dot {
    static constexpr uint8_t kCode = gp0::kDot;
    uint32_t colour, xy;
};

// Monochrome rectangle of any size (0x62 when semi-transparent).
struct Rectangle {
    static constexpr uint8_t kCode = gp0::kRectangleFirst;
    uint32_t colour, xy, size;
};

// Fill of a video-memory rectangle, ignoring every draw setting; also the
// shape of the clear command the GPU builds.
struct Fill {
    static constexpr uint8_t kCode = gp0::kFill;
    uint32_t colour, xy, size;
};

// Copy of a video-memory rectangle.
struct VramCopy {
    static constexpr uint8_t kCode = gp0::kCopy;
    uint32_t command, from, to, size;
};

// Draw area corners and drawing offset (GP0 E3, E4, E5), in the order the
// GPU builds them.
struct DrawEnvironment {
    uint32_t topLeft, bottomRight, offset;

    static constexpr DrawEnvironment make(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t offsetX,
                                          int32_t offsetY) {
        return {gp0::DrawAreaCornerWord::make(gp0::kDrawAreaTopLeft, uint32_t(left), uint32_t(top)).raw,
                gp0::DrawAreaCornerWord::make(gp0::kDrawAreaBottomRight, uint32_t(right), uint32_t(bottom)).raw,
                gp0::DrawOffsetWord::make(uint32_t(offsetX), uint32_t(offsetY)).raw};
    }
};

// The size word of rectangles, fills and copies.
constexpr uint32_t size(int32_t width, int32_t height) { return xy(width, height); }

// Each body is exactly the words its command takes, and the codes are the
// ones the drawing was written against.
template <class Body>
constexpr bool fitsItsCommand() {
    return sizeof(Body) == gp0::commandLength(Body::kCode) * sizeof(uint32_t);
}
static_assert(fitsItsCommand<TexturedGouraudTriangle>() && fitsItsCommand<TexturedGouraudQuad>() &&
              fitsItsCommand<GouraudTriangle>() && fitsItsCommand<GouraudQuad>() && fitsItsCommand<FlatTriangle>() &&
              fitsItsCommand<FlatQuad>() && fitsItsCommand<FlatTexturedQuad>() && fitsItsCommand<Sprite>() &&
              fitsItsCommand<Line>() && fitsItsCommand<Dot>() && fitsItsCommand<Rectangle>() &&
              fitsItsCommand<Fill>() && fitsItsCommand<VramCopy>());
static_assert(sizeof(DrawEnvironment) == 3 * sizeof(uint32_t));
static_assert(TexturedGouraudTriangle::kCode == 0x34 && TexturedGouraudQuad::kCode == 0x3C &&
              GouraudTriangle::kCode == 0x30 && GouraudQuad::kCode == 0x38 && FlatTriangle::kCode == 0x20 &&
              FlatQuad::kCode == 0x28 && FlatTexturedQuad::kCode == 0x2C && Sprite::kCode == 0x64 &&
              Line::kCode == 0x40 && Dot::kCode == 0x68 && Rectangle::kCode == 0x60 && Fill::kCode == 0x02 &&
              VramCopy::kCode == 0x80);
static_assert(kMaskOff == 0xE6000000 && kMaskSetAndCheck == 0xE6000003 && kMaskSet == 0xE6000001);

}  // namespace gpuprim
