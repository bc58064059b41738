/*
 * Each menu line's highlight is drawn as flat quads and sprites: the dark band when selected, the
 * rules above and below, then the two end caps over them. The left cap goes through
 * drawSpriteTinted with a lighter tint when selected; the right cap is chained directly with the
 * same colour table, offset from the texture's origin by kRightCapU.
 */
#include "MenuHighlight.h"
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>

namespace {
constexpr uint32_t kSelectedBand = 0x141414;
constexpr uint32_t kBars = 0x281E1E;
constexpr int32_t kCapClut = 6;
constexpr uint8_t kLeftCapU = 16, kRightCapU = 20;
constexpr int16_t kCapWidth = 4, kCapHeight = 12;
}  // namespace

void drawMenuHighlight(int16_t x, int16_t y, int16_t w, const TextureInfo& texture, bool selected) {
    const int32_t r = x + w;
    // The band lies between rows y + 2 and y + 10, inside the 12-row cap height; the rules lie two
    // rows above y and two rows below y + 12.
    if (selected) ui::chainFlatQuad(x, y + 2, r, y + 10, kSelectedBand);
    ui::chainFlatQuad(x, y - 2, r, y, kBars);
    ui::chainFlatQuad(x, y + 12, r, y + 14, kBars);
    drawSpriteTinted(currentPrimitiveBuffer(), texture, x, y, kLeftCapU, 0, kCapWidth, kCapHeight,
                     selected ? 0xDCDCDC : 0xFFFFFF, kCapClut);
    // The right cap's colour is written as it stands, not halved.
    const uint8_t e = selected ? 110 : 127;
    // The cap starts kCapWidth left of r, so its right edge meets x + w.
    ui::chainSprite(ui::spriteCode(), gpuprim::rgb(e, e, e), r - kCapWidth, y, uint8_t(texture.u + kRightCapU), texture.v,
                    selectClut(texture, kCapClut), kCapWidth, kCapHeight);
}
