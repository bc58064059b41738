// Typed views of the GP0 command words, both ways: the engine builds the
// words of its packets with them and the emulated GPU reads them back. Also
// the command codes, and the one table that says, for every command byte,
// what the command is and how many words it takes.
#pragma once

#include <array>
#include <cstddef>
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

// The primitives the engine writes.
inline constexpr uint8_t kFlatTriangle = 0x20;
inline constexpr uint8_t kFlatQuad = 0x28;
inline constexpr uint8_t kFlatTexturedQuad = 0x2C;
inline constexpr uint8_t kGouraudTriangle = 0x30;
inline constexpr uint8_t kTexturedGouraudTriangle = 0x34;
inline constexpr uint8_t kGouraudQuad = 0x38;
inline constexpr uint8_t kTexturedGouraudQuad = 0x3C;
inline constexpr uint8_t kLine = 0x40;
inline constexpr uint8_t kSprite = 0x64;
inline constexpr uint8_t kDot = 0x68;

// Flag bits of a drawing command's first word.
inline constexpr uint32_t kRawTexture = 1u << 24;
inline constexpr uint32_t kSemiTransparent = 1u << 25;
inline constexpr uint32_t kTextured = 1u << 26;
inline constexpr uint32_t kQuad = 1u << 27;      // polygons
inline constexpr uint32_t kPolyline = 1u << 27;  // lines
inline constexpr uint32_t kGouraud = 1u << 28;   // polygons and lines
inline constexpr int kRectangleSizeShift = 27;   // rectangles: two bits
inline constexpr uint32_t kColourMask = 0xFFFFFF;

// Rectangle sizes by bits 27-28; size 0 reads a size word.
enum class RectangleSize : uint8_t { FromWord = 0, One = 1, Eight = 2, Sixteen = 3 };
inline constexpr int32_t kRectangleSides[4] = {0, 1, 8, 16};

// The first word of every command.
struct CommandWord {
    uint32_t raw;

    // A command byte and a 24-bit colour (0x00BBGGRR).
    static constexpr CommandWord make(uint8_t code, uint32_t colour) {
        return {uint32_t(code) << 24 | (colour & kColourMask)};
    }
    // The same command drawn semi-transparently.
    constexpr CommandWord semiTransparent() const { return {raw | kSemiTransparent}; }

    constexpr uint8_t command() const { return uint8_t(raw >> 24); }
    constexpr uint32_t colour() const { return raw & kColourMask; }
    constexpr bool has(uint32_t flag) const { return (raw & flag) != 0; }
    constexpr RectangleSize rectangleSize() const { return RectangleSize((raw >> kRectangleSizeShift) & 3); }
    // The command group that "unknown prim type" reports: bits 29-31.
    constexpr uint32_t group() const { return raw >> 29; }
};

// A vertex: signed x in the low half, signed y in the high half. Size words of
// rectangles, fills and copies have the same layout (width, height).
struct VertexWord {
    uint32_t raw;

    static constexpr VertexWord make(int32_t x, int32_t y) { return {uint32_t(uint16_t(y)) << 16 | uint16_t(x)}; }

    constexpr int16_t x() const { return int16_t(raw & 0xFFFF); }
    constexpr int16_t y() const { return int16_t(raw >> 16); }
};

// Texture coordinates; the high half is the colour-table id on a primitive's
// first vertex and the texture-page word on its second.
struct TexCoordWord {
    uint32_t raw;

    static constexpr TexCoordWord make(uint8_t u, uint8_t v, uint16_t high = 0) {
        return {uint32_t(high) << 16 | uint32_t(v) << 8 | u};
    }

    constexpr uint8_t u() const { return uint8_t(raw); }
    constexpr uint8_t v() const { return uint8_t(raw >> 8); }
    constexpr uint16_t high() const { return uint16_t(raw >> 16); }
};

// A colour table's place in video memory as primitives name it: x in 16-entry
// steps in bits 0-5, the line in bits 6-14.
struct ClutWord {
    static constexpr uint32_t kStep = 16;
    static constexpr uint16_t kColumnMask = 0x3F;
    static constexpr int kLineShift = 6;
    static constexpr uint16_t kLineMask = 0x1FF;

    uint16_t raw;

    static constexpr ClutWord at(uint32_t vramX, uint32_t vramY) {
        return {uint16_t((vramY << kLineShift) | (vramX / kStep))};
    }

    constexpr uint32_t x() const { return (raw & kColumnMask) * kStep; }
    constexpr uint32_t y() const { return uint32_t(raw >> kLineShift) & kLineMask; }
};

// How a semi-transparent pixel meets what is below it (B the pixel below,
// F the one drawn).
enum class SemiTransparency : uint8_t {
    Average = 0,     // B / 2 + F / 2
    Add = 1,         // B + F
    Subtract = 2,    // B - F
    AddQuarter = 3,  // B + F / 4
};

// Texel size of a texture page.
enum class TextureDepth : uint8_t { Clut4 = 0, Clut8 = 1, Direct15 = 2 };

// A draw-mode (texture page) word, as GP0 E1 and textured polygons carry it.
struct DrawModeWord {
    static constexpr uint16_t kPageXMask = 0x000F;
    static constexpr uint16_t kPageYBit = 0x0010;
    static constexpr int kSemiModeShift = 5;
    static constexpr uint16_t kSemiModeMask = 3 << kSemiModeShift;
    static constexpr int kColourDepthShift = 7;
    static constexpr uint16_t kColourDepthMask = 3 << kColourDepthShift;
    static constexpr uint16_t kDither = 1u << 9;
    static constexpr uint16_t kDrawToDisplay = 1u << 10;
    // Textured polygons keep the draw mode's dither and display bits.
    static constexpr uint16_t kKeptFromDrawMode = kDither | kDrawToDisplay;
    // The mode word of untextured vertices, plain and dithered; bit 15 is
    // what tells them from texture-page words, which never carry it.
    static constexpr uint16_t kUntextured = 0x8000;
    static constexpr uint16_t kUntexturedDithered = kUntextured | kDither;

    uint16_t raw;

    // Texture page `column` (0-15, 64 words each) of the upper or lower
    // 256-line row, 4-bit, averaged, not dithered.
    static constexpr DrawModeWord page(uint32_t column, bool lowerRow) {
        return {uint16_t((column & kPageXMask) | (lowerRow ? kPageYBit : 0))};
    }
    constexpr DrawModeWord with(SemiTransparency mode) const {
        return {uint16_t((raw & ~kSemiModeMask) | uint16_t(mode) << kSemiModeShift)};
    }
    constexpr DrawModeWord with(TextureDepth depth) const {
        return {uint16_t((raw & ~kColourDepthMask) | uint16_t(depth) << kColourDepthShift)};
    }
    constexpr DrawModeWord dithered(bool on = true) const {
        return {uint16_t(on ? raw | kDither : raw & ~kDither)};
    }
    // The GP0 E1 command setting this mode.
    constexpr uint32_t command() const { return uint32_t(kDrawMode) << 24 | raw; }

    constexpr uint32_t semiTransparencyMode() const { return (raw >> kSemiModeShift) & 3; }
    constexpr SemiTransparency semiTransparency() const { return SemiTransparency(semiTransparencyMode()); }
    constexpr TextureDepth textureDepth() const { return TextureDepth((raw & kColourDepthMask) >> kColourDepthShift); }
    constexpr bool dither() const { return (raw & kDither) != 0; }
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

    static constexpr TextureWindowWord make(uint32_t maskX, uint32_t maskY, uint32_t offsetX, uint32_t offsetY) {
        return {uint32_t(kTextureWindow) << 24 | (maskX & 0x1F) | (maskY & 0x1F) << 5 | (offsetX & 0x1F) << 10 |
                (offsetY & 0x1F) << 15};
    }

    constexpr uint32_t maskX() const { return raw & 0x1F; }
    constexpr uint32_t maskY() const { return (raw >> 5) & 0x1F; }
    constexpr uint32_t offsetX() const { return (raw >> 10) & 0x1F; }
    constexpr uint32_t offsetY() const { return (raw >> 15) & 0x1F; }
    TextureWindow window() const {
        return {int32_t(~(maskX() * 8)), int32_t(~(maskY() * 8)), int32_t((offsetX() & maskX()) * 8),
                int32_t((offsetY() & maskY()) * 8)};
    }
};

// GP0 E3 and E4: a corner of the draw area, x bits 0-9, y bits 10-18.
struct DrawAreaCornerWord {
    uint32_t raw;

    static constexpr DrawAreaCornerWord make(uint8_t code, uint32_t x, uint32_t y) {
        return {uint32_t(code) << 24 | (y & 0x1FF) << 10 | (x & 0x3FF)};
    }

    constexpr int32_t x() const { return int32_t(raw & 0x3FF); }
    constexpr int32_t y() const { return int32_t((raw >> 10) & 0x1FF); }
};

// GP0 E5: the drawing offset, x bits 0-10, y bits 11-20, both taken unsigned.
struct DrawOffsetWord {
    uint32_t raw;

    static constexpr DrawOffsetWord make(uint32_t x, uint32_t y) {
        return {uint32_t(kDrawOffset) << 24 | (y & 0x3FF) << 11 | (x & 0x7FF)};
    }

    constexpr int32_t x() const { return int32_t(raw & 0x7FF); }
    constexpr int32_t y() const { return int32_t((raw >> 11) & 0x3FF); }
};

// GP0 E6: bit 0 sets the mask bit of every pixel drawn, bit 1 keeps pixels
// whose mask bit is set from being drawn over.
struct MaskWord {
    uint32_t raw;

    static constexpr MaskWord make(bool setMask, bool checkMask) {
        return {uint32_t(kMask) << 24 | (checkMask ? 2u : 0u) | (setMask ? 1u : 0u)};
    }

    constexpr bool setMask() const { return (raw & 1) != 0; }
    constexpr bool checkMask() const { return (raw & 2) != 0; }
};

// What a command byte asks of the GPU.
enum class CommandKind : uint8_t {
    Unknown,
    Polygon,
    Line,
    Rectangle,
    Fill,
    Copy,
    DrawMode,
    TextureWindow,
    DrawAreaTopLeft,
    Mask,
};

struct CommandInfo {
    CommandKind kind = CommandKind::Unknown;
    // Words the command takes, first word included; 0 for an unknown one.
    uint8_t length = 0;
};

// Every command's kind and length follow from its command byte alone: the
// flag bits that change a primitive's length all sit in it.
constexpr CommandInfo describeCommand(uint8_t code) {
    const CommandWord w0{uint32_t(code) << 24};
    if (code >= kPolygonFirst && code <= kPolygonLast) {
        const uint32_t vertices = w0.has(kQuad) ? 4 : 3;
        const uint32_t perVertex = w0.has(kTextured) ? 2 : 1;
        const uint32_t extraColours = w0.has(kGouraud) ? vertices - 1 : 0;
        return {CommandKind::Polygon, uint8_t(1 + vertices * perVertex + extraColours)};
    }
    if (code >= kLineFirst && code <= kLineLast) {
        // Polylines are never drawn; nothing beyond the first word is read.
        if (w0.has(kPolyline)) return {CommandKind::Line, 1};
        return {CommandKind::Line, uint8_t(w0.has(kGouraud) ? 4 : 3)};
    }
    if (code >= kRectangleFirst && code <= kRectangleLast)
        return {CommandKind::Rectangle, uint8_t(2 + (w0.has(kTextured) ? 1 : 0) +
                                                (w0.rectangleSize() == RectangleSize::FromWord ? 1 : 0))};
    switch (code) {
        case kFill: return {CommandKind::Fill, 3};
        case kCopy: return {CommandKind::Copy, 4};
        case kDrawMode: return {CommandKind::DrawMode, 1};
        case kTextureWindow: return {CommandKind::TextureWindow, 1};
        case kDrawAreaTopLeft: return {CommandKind::DrawAreaTopLeft, 1};
        case kMask: return {CommandKind::Mask, 1};
        default: return {};
    }
}

inline constexpr std::array<CommandInfo, 256> kCommands = [] {
    std::array<CommandInfo, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) table[code] = describeCommand(uint8_t(code));
    return table;
}();

// The number of words a command needs, by its first word; 0 for a command
// the GPU does not know (and for an all-zero word, which does nothing).
constexpr uint32_t commandLength(CommandWord w0) { return kCommands[w0.command()].length; }
constexpr uint32_t commandLength(uint8_t code) { return kCommands[code].length; }

// What the engine's drawing relies on.
static_assert(commandLength(kTexturedGouraudTriangle) == 9 && commandLength(kTexturedGouraudQuad) == 12);
static_assert(commandLength(kFlatTriangle) == 4 && commandLength(kLine) == 3 && commandLength(kDot) == 2);
static_assert(DrawModeWord{}.with(SemiTransparency::Add).dithered().raw == 0x220);
static_assert(DrawModeWord{}.with(SemiTransparency::Subtract).dithered().raw == 0x240);
static_assert(MaskWord::make(true, true).raw == 0xE6000003 && MaskWord::make(false, false).raw == 0xE6000000);
static_assert(ClutWord::at(0, 496).raw == 0x7C00 && ClutWord::at(304, 15).x() == 304);

}  // namespace gp0
