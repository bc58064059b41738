/*
 * Writes fonts and builds them from text bitmaps. writeFont serialises a FontDesc as an eight-byte
 * header followed by a glyph count and ten-byte glyph records. buildBitmapFont lays the glyph
 * bitmaps into fixed cells of a 4-bit texture in code-point order, producing the glyph table and
 * the texture together. buildBitmapFontSheet runs buildBitmapFont for each font at the sheet's
 * width. It then copies each font's texel rows into one shared texture and refuses fonts that
 * claim the same rows.
 */
#include "DataWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace datawriter {

WrittenFile writeFont(const FontDesc& font) {
    ByteWriter out;
    out.mark("header");
    out.u16(0x0FAF);
    out.u16(font.flags);
    out.u8(font.lineHeight);
    out.u8(font.header1);
    out.u8(font.header2);
    // The zero byte after header2 pads the header so the glyph count starts at byte 8.
    out.u8(0);
    out.u16(uint16_t(font.glyphs.size()));
    out.mark("glyphs");
    // Each record is 10 bytes, closed by a zero pad byte.
    for (const GlyphDesc& g : font.glyphs) {
        out.u16(g.codePoint);
        out.u8(g.u);
        out.u8(g.v);
        out.u8(g.width);
        out.u8(g.height);
        out.i8(g.xOffset);
        out.i8(g.yOffset);
        out.u8(g.advance);
        out.u8(0);
    }
    return out.finish();
}

namespace {
// A glyph bitmap texel: '#' is ink (index 1), a hex digit names a colour
// index of its own (icon glyphs), anything else is empty.
uint8_t glyphTexel(char c) {
    // '#' and '1' both give index 1, while '0' is as empty as a space.
    if (c == '#') return 1;
    if (c >= '0' && c <= '9') return uint8_t(c - '0');
    if (c >= 'A' && c <= 'F') return uint8_t(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return uint8_t(c - 'a' + 10);
    return 0;
}
}  // namespace

void buildBitmapFont(const BitmapFontDesc& source, FontDesc& font, TimDesc& texture) {
    // A 4-bit width must be a multiple of 4, and at least one cell must fit right of originU.
    if (source.cellWidth <= 0 || source.cellHeight <= 0 || source.textureWidth % 4 != 0 ||
        source.textureWidth < source.originU + source.cellWidth || source.originU < 0 || source.originV < 0)
        throw std::invalid_argument("bitmap font: bad cell or texture size");
    // With a width of 128, originU 0 and 8-wide cells there are 16 columns, so 20 glyphs need (20
    // + 15) / 16 = 2 rows.
    const int columns = (source.textureWidth - source.originU) / source.cellWidth;
    const int rows = int(source.glyphs.size() + columns - 1) / columns;
    texture = TimDesc{};
    texture.bitsPerPixel = 4;
    texture.id = source.textureId;
    texture.width = source.textureWidth;
    // There is at least one line even with no glyphs. For example, originV 0 with 2 rows of 8
    // gives a height of 16.
    texture.height = std::max(1, source.originV + rows * source.cellHeight);
    // `colours` becomes colour table 0 and the extra tables follow it.
    texture.cluts = {source.colours};
    texture.cluts.insert(texture.cluts.end(), source.extraColours.begin(), source.extraColours.end());
    texture.texels.assign(size_t(texture.width) * texture.height, 0);
    if (texture.height > 256) throw std::invalid_argument("bitmap font: too many glyphs for one page");

    font = FontDesc{};
    font.flags = source.flags;
    font.lineHeight = source.lineHeight;
    // The default of -1 falls back to the cell height.
    font.header1 = uint8_t(source.header1 >= 0 ? source.header1 : source.cellHeight);
    int slot = 0;
    // The map is ordered by code point, so slot order is code-point order.
    for (const auto& [codePoint, bitmap] : source.glyphs) {
        const int cellX = source.originU + (slot % columns) * source.cellWidth;
        const int cellY = source.originV + (slot / columns) * source.cellHeight;
        ++slot;
        int inkWidth = 0;
        // Lines and columns beyond the cell are clipped. Empty texels are skipped, so they stay 0.
        for (int y = 0; y < int(bitmap.size()) && y < source.cellHeight; ++y) {
            const std::string& line = bitmap[size_t(y)];
            for (int x = 0; x < int(line.size()) && x < source.cellWidth; ++x) {
                const uint8_t index = glyphTexel(line[size_t(x)]);
                if (index == 0) continue;
                texture.texels[size_t(cellY + y) * texture.width + cellX + x] = index;
                // For example, ink in column 4 gives an ink width of 5.
                inkWidth = std::max(inkWidth, x + 1);
            }
        }
        GlyphDesc glyph;
        glyph.codePoint = codePoint;
        // Glyph coordinates are bytes within the texture page.
        if (cellX > 255 || cellY > 255) throw std::invalid_argument("bitmap font: glyph cell outside the page");
        glyph.u = uint8_t(cellX);
        glyph.v = uint8_t(cellY);
        glyph.yOffset = source.yOffset;
        // A blank glyph (the space) still advances by its line's width.
        const int width = bitmap.empty() ? 0 : int(bitmap.front().size());
        // A space drawn as four blank columns gets width 4, and with spacing 1 it advances 5.
        glyph.width = uint8_t(std::min(std::max(inkWidth, width), source.cellWidth));
        glyph.height = uint8_t(std::min<int>(int(bitmap.size()), source.cellHeight));
        glyph.advance = uint8_t(source.fixedAdvance > 0 ? source.fixedAdvance : glyph.width + source.spacing);
        font.glyphs.push_back(glyph);
    }
}

TimDesc buildBitmapFontSheet(const BitmapFontSheetDesc& sheet) {
    TimDesc texture;
    texture.bitsPerPixel = 4;
    texture.id = sheet.textureId;
    texture.width = sheet.width;
    // The sheet's own colour tables are used, and the fonts' colours are dropped with their part
    // textures.
    texture.cluts = sheet.cluts;
    std::vector<TimDesc> parts;
    int lowest = 1;
    // Taken by copy, so forcing the sheet width leaves the sheet alone. Every part then shares the
    // sheet's row stride.
    for (BitmapFontDesc font : sheet.fonts) {
        font.textureWidth = sheet.width;
        // Only the part texture is kept. The glyph table built here is discarded.
        FontDesc unused;
        parts.emplace_back();
        buildBitmapFont(font, unused, parts.back());
        lowest = std::max(lowest, parts.back().height);
    }
    // A height of 0 falls back to the tallest part.
    texture.height = sheet.height > 0 ? sheet.height : lowest;
    if (texture.height < lowest || texture.height > 256)
        throw std::invalid_argument("bitmap font sheet: the fonts need " + std::to_string(lowest) + " lines");
    texture.texels.assign(size_t(texture.width) * texture.height, 0);
    // Each font claims the rows of its cells; two fonts on the same rows would
    // draw each other's glyphs.
    std::vector<int> owner(size_t(texture.height), -1);
    for (size_t f = 0; f < parts.size(); ++f) {
        const BitmapFontDesc& font = sheet.fonts[f];
        for (int y = font.originV; y < parts[f].height; ++y) {
            if (owner[size_t(y)] >= 0) throw std::invalid_argument("bitmap font sheet: fonts overlap on line " +
                                                                  std::to_string(y));
            owner[size_t(y)] = int(f);
            // Whole rows are copied, and columns outside the font's cells are zero in its part.
            for (int x = 0; x < texture.width; ++x)
                texture.texels[size_t(y) * texture.width + x] = parts[f].texels[size_t(y) * texture.width + x];
        }
    }
    return texture;
}

}  // namespace datawriter
