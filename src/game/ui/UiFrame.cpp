#include "UiFrame.h"
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <pc/gpu/PsxGpu.h>

namespace {
// The frame's colour table in the texture's list.
constexpr int32_t kFrameClut = 5;
// 8 x 8 tiles the edges repeat.
constexpr uint8_t kHorizontalTileV = 8;
constexpr uint8_t kVerticalTileV = 16;

struct FramePiece {
    // Screen position relative to (x, y), plus w or h where the flag says so.
    int16_t dx, dy;
    bool fromRight, fromBottom;
    uint8_t u, v;
    int16_t width, height;
};

// Corners in drawing order; the right and bottom ones are placed from the
// far edges of the frame.
constexpr FramePiece kCorners[] = {
    {4, 0, false, false, 0, 0, 3, 3},     {-5, 0, true, false, 10, 0, 5, 5},
    {-3, -7, true, true, 4, 3, 3, 3},     {-7, -3, true, true, 12, 10, 3, 3},
    {0, -5, false, true, 10, 5, 5, 5},    {0, 4, false, false, 4, 0, 3, 3},
};
}  // namespace

void drawTexturedRect(int16_t x, int16_t y, int16_t w, int16_t h, const TextureInfo& texture) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    chainTexturePage(*gpu, arena, texture.tpage);
    for (const FramePiece& p : kCorners)
        drawSpriteWithClut(arena, texture, int16_t(x + p.dx + (p.fromRight ? w : 0)),
                           int16_t(y + p.dy + (p.fromBottom ? h : 0)), p.u, p.v, uint16_t(p.width),
                           uint16_t(p.height), kFrameClut);
    const uint16_t across = uint16_t(w - 12), down = uint16_t(h - 12);
    ui::chainWord(ui::tileWindow(0, kHorizontalTileV));
    drawSpriteWithClut(arena, texture, int16_t(x + 7), y, 0, kHorizontalTileV, across, 3, kFrameClut);
    drawSpriteWithClut(arena, texture, int16_t(x + 5), int16_t(y + h - 3), 0, kHorizontalTileV, across, 3,
                       kFrameClut);
    ui::chainWord(ui::tileWindow(0, kVerticalTileV));
    drawSpriteWithClut(arena, texture, int16_t(x + w - 3), int16_t(y + 5), 0, kVerticalTileV, 3, down, kFrameClut);
    drawSpriteWithClut(arena, texture, x, int16_t(y + 7), 0, kVerticalTileV, 3, down, kFrameClut);
    ui::chainWord(ui::kNoTextureWindow);
}
