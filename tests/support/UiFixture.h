// A frame to draw the screens' 2D pieces into without a GPU behind it (see
// DrawFixture), with a tiny font of four glyphs and a UI texture whose
// colour tables have recognisable ids.
#pragma once

#include "DrawFixture.h"

#include <engine/draw2d/Font.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>
#include <vector>

namespace uitest {

// Colour table i of the fixtures' textures has id 0x2000 + i; the font's
// texture has a different page, with dithering set, and ids 0x3000 + i.
inline TextureInfo uiTexture() {
    TextureInfo t;
    t.tpage = 0x0029;
    t.clut = 0x1111;
    for (uint32_t i = 0; i < 16; ++i) t.cluts.push_back(16u << 16 | (0x2000 + i));
    return t;
}

// 'A' and 'B', the Cross icon (byte 27) and one glyph above 127 (byte 200);
// every other glyph is empty. Line height 12, baseline byte 10.
inline Font fourGlyphFont(bool clutChoice = true) {
    Font f;
    f.lineHeight = 12;
    f.header1 = 10;
    f.glyphs[uint8_t('A')] = {8, 16, 5, 7, 1, 9, 6, 0};
    f.glyphs[uint8_t('B')] = {16, 16, 6, 8, 0, 10, 7, 0};
    f.glyphs[27] = {24, 16, 9, 9, -1, 9, 10, 0};
    f.glyphs[200] = {40, 16, 7, 7, 2, 8, 8, 0};
    f.texture.tpage = 0x023A;
    for (uint32_t i = 0; i < 16; ++i) f.texture.cluts.push_back(16u << 16 | (0x3000 + i));
    f.clutChoice = clutChoice;
    return f;
}

class UiFixture : public drawtest::DrawFixture {
protected:
    std::vector<std::vector<uint32_t>> words() {
        std::vector<std::vector<uint32_t>> out;
        for (const drawtest::SeenPacket& p : chained()) out.push_back(p.words);
        return out;
    }
};

using drawtest::at;
using gpuprim::texcoord;

}  // namespace uitest
