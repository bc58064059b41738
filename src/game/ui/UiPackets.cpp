/*
 * Thin wrappers that build each GP0 packet with the gpuprim helpers and hand it to
 * screen::chainPacket; single words and plain rectangles are passed on to the screen functions of
 * the same name.
 */
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <game/render/ScreenPackets.h>
#include <engine/packets/FramePackets.h>
#include <pc/gpu/PsxGpu.h>

using namespace gpuprim;

namespace ui {

using screen::chainPacket;

uint8_t spriteCode() {
    // The code is the top byte of the command word; when spriteSemiTransparency is set, the
    // semi-transparency bit is shifted down into that byte too.
    return uint8_t(command(Sprite::kCode, 0) >> 24 | (spriteSemiTransparency ? kSemiTransparent >> 24 : 0));
}

void chainWord(uint32_t word) { screen::chainWord(word); }

void chainFlatQuad(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, bool semiTransparent) {
    // The four vertices go top-left, top-right, bottom-left, bottom-right; this order matches the
    // corners the header lists.
    chainPacket(FlatQuad{command(FlatQuad::kCode, colour) | (semiTransparent ? kSemiTransparent : 0), xy(x0, y0),
                         xy(x1, y0), xy(x0, y1), xy(x1, y1)});
}

void chainLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour) {
    chainPacket(Line{command(Line::kCode, colour), xy(x0, y0), xy(x1, y1)});
}

void chainRectangle(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, bool semiTransparent) {
    screen::chainRectangle(x, y, w, h, colour, semiTransparent);
}

void chainSprite(uint8_t code, uint32_t colour, int32_t x, int32_t y, uint8_t u, uint8_t v, uint16_t clut, int32_t w,
                 int32_t h) {
    // The last word is the size, packed by xy exactly like a position.
    chainPacket(Sprite{command(code, colour), xy(x, y), texcoord(u, v, clut), xy(w, h)});
}

void chainFixedSprite(uint8_t code, int32_t x, int32_t y, uint8_t u, uint8_t v, uint16_t clut) {
    // A fixed-size sprite has no size word, and its colour is always kNeutral.
    chainPacket(FixedSprite{command(code, kNeutral), xy(x, y), texcoord(u, v, clut)});
}

}  // namespace ui
