/*
 * Parses a font file into a Font: a 10-byte header, then a count of records, each a 16-bit code
 * point followed by an 8-byte Glyph. The whole header is read and the room for every record is
 * checked before any member is assigned.
 */
#include "Font.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

void Font::read(ByteReader& reader) {
    reader.section = "font header";
    if (reader.u16() != kMagic) reader.fail("Invalid font magic");
    const uint16_t flags = reader.u16();
    const uint8_t newLineHeight = reader.u8();
    const uint8_t newHeader1 = reader.u8();
    const uint8_t newHeader2 = reader.u8();
    // One byte is skipped so the header totals kHeaderSize: 2 magic + 2 flags + three 1-byte
    // fields + 1 skipped + 2 count = 10.
    reader.skip(1);
    const uint16_t count = reader.u16();
    reader.section = "glyph records";
    reader.needRecords(count, kRecordSize);

    // Only bit 0 of the flags is used; every other bit is ignored.
    clutChoice = flags & kClutChoiceBit;
    lineHeight = newLineHeight;
    header1 = newHeader1;
    header2 = newHeader2;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t codePoint = reader.u16();
        Glyph glyph = reader.read<Glyph>();
        if (codePoint >= kGlyphCount) {
            // The record is skipped and every other glyph is read.
            std::printf("[ERROR] codepoint %d out of [0; 255] range\n", int(codePoint));
            continue;
        }
        glyphs[codePoint] = glyph;
    }
}
