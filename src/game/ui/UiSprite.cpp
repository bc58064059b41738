/*
 * Draws one 9 x 9 icon, 144 texels right of the texture's origin, modulated by kNeutralHalf with
 * the texture's own colour table.
 */
#include "UiSprite.h"
#include "UiPackets.h"

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/GpuPrimitives.h>

namespace {
constexpr uint8_t kIconU = 144;
constexpr int32_t kIconSize = 9;
constexpr uint32_t kNeutralHalf = 0x7F7F7F;
}  // namespace

void drawSprite(int16_t x, int16_t y, const TextureInfo& texture) {
    ui::chainSprite(ui::spriteCode(), kNeutralHalf, x, y, uint8_t(texture.u + kIconU), texture.v, texture.clut, kIconSize,
                    kIconSize);
}
