#include "DataWriter.h"

#include <algorithm>
#include <stdexcept>

namespace datawriter {

WrittenFile writeFont(const FontDesc& font) {
    ByteWriter out;
    out.mark("header");
    out.u16(0x0FAF);
    out.u16(font.flags);
    out.u8(font.lineHeight);
    out.u8(font.header1);
    out.u8(font.header2);
    out.u8(0);
    out.u16(uint16_t(font.glyphs.size()));
    out.mark("glyphs");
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

void buildBitmapFont(const BitmapFontDesc& source, FontDesc& font, TimDesc& texture) {
    if (source.cellWidth <= 0 || source.cellHeight <= 0 || source.textureWidth % 4 != 0 ||
        source.textureWidth < source.cellWidth)
        throw std::invalid_argument("bitmap font: bad cell or texture size");
    const int columns = source.textureWidth / source.cellWidth;
    const int rows = int(source.glyphs.size() + columns - 1) / columns;
    texture = TimDesc{};
    texture.bitsPerPixel = 4;
    texture.id = source.textureId;
    texture.width = source.textureWidth;
    texture.height = std::max(1, rows * source.cellHeight);
    texture.cluts = {source.colours};
    texture.texels.assign(size_t(texture.width) * texture.height, 0);
    if (texture.height > 255) throw std::invalid_argument("bitmap font: too many glyphs for one page");

    font = FontDesc{};
    font.flags = source.flags;
    font.lineHeight = source.lineHeight;
    font.header1 = uint8_t(source.cellHeight);
    int slot = 0;
    for (const auto& [codePoint, bitmap] : source.glyphs) {
        const int cellX = (slot % columns) * source.cellWidth;
        const int cellY = (slot / columns) * source.cellHeight;
        ++slot;
        int inkWidth = 0;
        for (int y = 0; y < int(bitmap.size()) && y < source.cellHeight; ++y) {
            const std::string& line = bitmap[size_t(y)];
            for (int x = 0; x < int(line.size()) && x < source.cellWidth; ++x) {
                if (line[size_t(x)] != '#') continue;
                texture.texels[size_t(cellY + y) * texture.width + cellX + x] = 1;
                inkWidth = std::max(inkWidth, x + 1);
            }
        }
        GlyphDesc glyph;
        glyph.codePoint = codePoint;
        glyph.u = uint8_t(cellX);
        glyph.v = uint8_t(cellY);
        // A blank glyph (the space) still advances by its line's width.
        const int width = bitmap.empty() ? 0 : int(bitmap.front().size());
        glyph.width = uint8_t(std::min(std::max(inkWidth, width), source.cellWidth));
        glyph.height = uint8_t(std::min<int>(int(bitmap.size()), source.cellHeight));
        glyph.advance = uint8_t(glyph.width + source.spacing);
        font.glyphs.push_back(glyph);
    }
}

}  // namespace datawriter
