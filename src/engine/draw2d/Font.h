// A bitmap font: one glyph record per byte value, drawn from the font's texture.
#pragma once

#include <engine/core/ByteReader.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>

struct Glyph {
    uint8_t u = 0;  // texel column in the font texture
    uint8_t v = 0;
    uint8_t width = 0;
    uint8_t height = 0;
    int8_t xOffset = 0;  // added to the pen
    int8_t yOffset = 0;  // subtracted from the row's top
    uint8_t advance = 0;
    uint8_t spare = 0;
};
static_assert(sizeof(Glyph) == 8);

struct Font {
    static constexpr uint16_t kMagic = 0x0FAF;
    static constexpr uint16_t kClutChoiceBit = 0x1;
    static constexpr size_t kHeaderSize = 10;
    static constexpr size_t kRecordSize = 2 + sizeof(Glyph);
    static constexpr int kGlyphCount = 256;

    uint8_t lineHeight = 0;
    uint8_t header1 = 0;
    uint8_t header2 = 0;
    Glyph glyphs[kGlyphCount] = {};
    // Filled by a texture request aimed at it, never by the reader.
    TextureInfo texture;
    // Set: text takes the texture's first colour table; clear: its second.
    bool clutChoice = false;

    // Reads a .fnt file. Throws "<file>: Invalid font magic" (the font unchanged) and
    // DataError for records past the end. Glyphs the file does not name keep
    // what they held; a code point above 255 is reported and skipped.
    void read(ByteReader& reader);
};
