// Typed views of the GP0 command words game code writes into packets, and the
// command codes the emulated GPU understands.
#pragma once

#include <cstdint>

namespace gp0 {

// Command bytes (bits 24-31 of a packet's first word).
inline constexpr uint8_t kFill = 0x02;
inline constexpr uint8_t kPolygonFirst = 0x20, kPolygonLast = 0x3F;
inline constexpr uint8_t kLineFirst = 0x40, kLineLast = 0x5F;
inline constexpr uint8_t kRectangleFirst = 0x60, kRectangleLast = 0x7F;
inline constexpr uint8_t kCopy = 0x80;
inline constexpr uint8_t kDrawMode = 0xE1;
inline constexpr uint8_t kTextureWindow = 0xE2;
inline constexpr uint8_t kDrawAreaTopLeft = 0xE3;
inline constexpr uint8_t kDrawAreaBottomRight = 0xE4;
inline constexpr uint8_t kDrawOffset = 0xE5;
inline constexpr uint8_t kMask = 0xE6;

// Flag bits of a drawing command's first word.
inline constexpr uint32_t kRawTexture = 1u << 24;
inline constexpr uint32_t kSemiTransparent = 1u << 25;
inline constexpr uint32_t kTextured = 1u << 26;
inline constexpr uint32_t kQuad = 1u << 27;      // polygons
inline constexpr uint32_t kPolyline = 1u << 27;  // lines
inline constexpr uint32_t kGouraud = 1u << 28;   // polygons and lines
inline constexpr int kRectangleSizeShift = 27;   // rectangles: two bits

// Rectangle sizes by bits 27-28; size 0 reads a size word.
enum class RectangleSize : uint8_t { FromWord = 0, One = 1, Eight = 2, Sixteen = 3 };
inline constexpr int32_t kRectangleSides[4] = {0, 1, 8, 16};

// The first word of every command.
struct CommandWord {
    uint32_t raw;

    uint8_t command() const { return uint8_t(raw >> 24); }
    uint32_t colour() const { return raw & 0xFFFFFF; }
    bool has(uint32_t flag) const { return (raw & flag) != 0; }
    RectangleSize rectangleSize() const { return RectangleSize((raw >> kRectangleSizeShift) & 3); }
    // The command group that "unknown prim type" reports: bits 29-31.
    uint32_t group() const { return raw >> 29; }
};

// A vertex: signed x in the low half, signed y in the high half. Size words of
// rectangles, fills and copies have the same layout (width, height).
struct VertexWord {
    uint32_t raw;

    int16_t x() const { return int16_t(raw & 0xFFFF); }
    int16_t y() const { return int16_t(raw >> 16); }
};

// Texture coordinates; the high half is the colour-table id on a primitive's
// first vertex and the texture-page word on its second.
struct TexCoordWord {
    uint32_t raw;

    uint8_t u() const { return uint8_t(raw); }
    uint8_t v() const { return uint8_t(raw >> 8); }
    uint16_t high() const { return uint16_t(raw >> 16); }
};

// A draw-mode (texture page) word, as GP0 E1 and textured polygons carry it.
struct DrawModeWord {
    static constexpr uint16_t kPageXMask = 0x000F;
    static constexpr uint16_t kPageYBit = 0x0010;
    static constexpr int kSemiModeShift = 5;
    static constexpr int kColourDepthShift = 7;
    static constexpr uint16_t kDither = 1u << 9;
    static constexpr uint16_t kDrawToDisplay = 1u << 10;
    // Textured polygons keep the draw mode's dither and display bits.
    static constexpr uint16_t kKeptFromDrawMode = kDither | kDrawToDisplay;
    // The mode word of untextured vertices, plain and dithered; bit 15 is
    // what tells them from texture-page words, which never carry it.
    static constexpr uint16_t kUntextured = 0x8000;
    static constexpr uint16_t kUntexturedDithered = kUntextured | kDither;

    uint16_t raw;

    uint32_t semiTransparencyMode() const { return (raw >> kSemiModeShift) & 3; }
    bool dither() const { return (raw & kDither) != 0; }
};

// Texture window in the form the shader applies it: u' = (u AND andU) OR orU.
struct TextureWindow {
    int32_t andU = -1, andV = -1, orU = 0, orV = 0;

    bool operator==(const TextureWindow&) const = default;
};

// GP0 E2: mask x bits 0-4, mask y 5-9, offset x 10-14, offset y 15-19, all in
// 8-texel steps.
struct TextureWindowWord {
    uint32_t raw;

    uint32_t maskX() const { return raw & 0x1F; }
    uint32_t maskY() const { return (raw >> 5) & 0x1F; }
    uint32_t offsetX() const { return (raw >> 10) & 0x1F; }
    uint32_t offsetY() const { return (raw >> 15) & 0x1F; }
    TextureWindow window() const {
        return {int32_t(~(maskX() * 8)), int32_t(~(maskY() * 8)), int32_t((offsetX() & maskX()) * 8),
                int32_t((offsetY() & maskY()) * 8)};
    }
};

// GP0 E3 and E4: a corner of the draw area, x bits 0-9, y bits 10-18.
struct DrawAreaCornerWord {
    uint32_t raw;

    int32_t x() const { return int32_t(raw & 0x3FF); }
    int32_t y() const { return int32_t((raw >> 10) & 0x1FF); }
};

// GP0 E5: the drawing offset, x bits 0-10, y bits 11-20, both taken unsigned.
struct DrawOffsetWord {
    uint32_t raw;

    int32_t x() const { return int32_t(raw & 0x7FF); }
    int32_t y() const { return int32_t((raw >> 11) & 0x3FF); }
};

// GP0 E6: bit 0 sets the mask bit of every pixel drawn, bit 1 keeps pixels
// whose mask bit is set from being drawn over.
struct MaskWord {
    uint32_t raw;

    bool setMask() const { return (raw & 1) != 0; }
    bool checkMask() const { return (raw & 2) != 0; }
};

// The number of words a command needs, by its first word; 0 for a command
// the GPU does not know (and for an all-zero word, which does nothing).
inline uint32_t commandLength(CommandWord w0) {
    const uint8_t c = w0.command();
    if (c >= kPolygonFirst && c <= kPolygonLast) {
        const uint32_t vertices = w0.has(kQuad) ? 4 : 3;
        const uint32_t perVertex = w0.has(kTextured) ? 2 : 1;
        const uint32_t extraColours = w0.has(kGouraud) ? vertices - 1 : 0;
        return 1 + vertices * perVertex + extraColours;
    }
    if (c >= kLineFirst && c <= kLineLast) {
        if (w0.has(kPolyline)) return 1;  // never drawn; nothing beyond the first word is read
        return w0.has(kGouraud) ? 4 : 3;
    }
    if (c >= kRectangleFirst && c <= kRectangleLast) {
        return 2 + (w0.has(kTextured) ? 1 : 0) + (w0.rectangleSize() == RectangleSize::FromWord ? 1 : 0);
    }
    switch (c) {
        case kFill: return 3;
        case kCopy: return 4;
        case kDrawMode:
        case kTextureWindow:
        case kDrawAreaTopLeft:
        case kMask: return 1;
        default: return 0;
    }
}

}  // namespace gp0
