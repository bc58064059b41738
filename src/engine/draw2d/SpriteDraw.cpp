/*
 * Builds 2D GPU packets in a primitive arena and chains each one as soon as it is filled, so they
 * reach the GPU in call order. The public writers pick the colour table with selectClut, halve
 * colours where needed, and hand off to two internal writers: one for sprites and one for
 * four-corner textured quads. Both internal writers read the global semi-transparency flag while
 * building their command word. When the arena returns null, that packet is skipped and nothing is
 * chained for it.
 */
#include "SpriteDraw.h"

#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>

#include <pc/gpu/PsxGpu.h>

// This is read while each packet is written, not when it is drawn, so it must be set before the
// draw call.
bool spriteSemiTransparency = false;

using namespace gpuprim;

namespace {
// This is also the mask used by halved(). Shifting right moves each channel's low bit into the top
// bit of the channel below, and the mask clears it. For example, 0xFF8040 >> 1 = 0x7FC020, and
// masking gives 0x7F4020, which is each channel halved.
constexpr uint32_t kNeutralHalf = 0x7F7F7F;
// An icon has no tint: it is drawn in the GPU's neutral colour, which leaves
// its texels exactly as they are.
constexpr uint32_t kIconNeutral = 0x808080;
constexpr int32_t kIconClut = 13;
constexpr int16_t kIconWidth = 58, kIconHeight = 70;
constexpr uint8_t kIconTexWidth = 28, kIconTexHeight = 34;

uint32_t halved(uint32_t colour) { return (colour >> 1) & kNeutralHalf; }

uint32_t spriteCommand(uint32_t colour) {
    // The semi-transparency bit is ORed into the same word that holds the packet code and colour.
    return command(Sprite::kCode, colour) | (spriteSemiTransparency ? kSemiTransparent : 0);
}

uint32_t quadCommand(uint32_t colour) {
    return command(FlatTexturedQuad::kCode, colour) | (spriteSemiTransparency ? kSemiTransparent : 0);
}

void sprite(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
            uint16_t width, uint16_t height, uint32_t colour, uint16_t clut) {
    auto* p = arena.allocate<Sprite>();
    if (!p) return;
    // The sprite packet holds no texture page. The clut id rides in the high half of the texcoord
    // word, and width and height are packed like a position.
    p->body = {spriteCommand(colour), xy(x, y), texcoord(uint8_t(u + texture.u), uint8_t(v + texture.v), clut),
               xy(width, height)};
    gpu->chain(&p->header);
}

void texturedQuad(PrimitiveBuffer& arena, int16_t x, int16_t y, int16_t width, int16_t height, uint8_t u0, uint8_t v0,
                  uint8_t u1, uint8_t v1, uint32_t colour, uint16_t clut, uint16_t tpage) {
    auto* p = arena.allocate<FlatTexturedQuad>();
    if (!p) return;
    // The corners are top-left, top-right, bottom-left, bottom-right. The clut id goes with the
    // first texcoord and the page with the second, as a GP0 textured polygon expects. The right
    // and bottom edges sit at x + width and y + height.
    p->body = {quadCommand(colour),     xy(x, y),          texcoord(u0, v0, clut), xy(x + width, y),
               texcoord(u1, v0, tpage), xy(x, y + height), texcoord(u0, v1),       xy(x + width, y + height),
               texcoord(u1, v1)};
    gpu->chain(&p->header);
}
}  // namespace

uint16_t selectClut(const TextureInfo& texture, int32_t clutIndex) {
    // -1 returns before the index is converted. Any other negative index becomes a huge unsigned
    // index, which takes the same fallback as a missing one.
    if (clutIndex == kSingleClut) return texture.clut;
    uint16_t id = 0;
    // clutAt writes id only when it reports success; otherwise the texture's single table is used.
    return texture.clutAt(uint32_t(clutIndex), id) ? id : texture.clut;
}

void chainTexturePage(PsxGpu& target, PrimitiveBuffer& arena, uint16_t tpage) {
    auto* p = arena.allocate<Word>();
    if (!p) return;
    // 2D drawing is never dithered.
    p->body.word = drawMode(gp0::DrawModeWord{tpage}.dithered(false));
    // This goes to the given target, not the global gpu the sprite writers use.
    target.chain(&p->header);
}

void drawSpriteWithClut(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                        uint16_t width, uint16_t height, int32_t clutIndex) {
    // The fixed 0x7F7F7F is what drawSpriteTinted produces for white 0xFFFFFF.
    sprite(arena, texture, x, y, u, v, width, height, kNeutralHalf, selectClut(texture, clutIndex));
}

void drawSpriteTinted(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                      uint16_t width, uint16_t height, uint32_t colour, int32_t clutIndex) {
    sprite(arena, texture, x, y, u, v, width, height, halved(colour), selectClut(texture, clutIndex));
}

void drawSpriteWithTPage(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                         uint16_t width, uint16_t height, uint32_t colour, bool withTPage, int32_t clutIndex) {
    // The page packet is chained before the sprite, so the sprite samples from the texture's page.
    if (withTPage) chainTexturePage(*gpu, arena, texture.tpage);
    sprite(arena, texture, x, y, u, v, width, height, halved(colour), selectClut(texture, clutIndex));
}

void drawTexturedQuad(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v,
                      uint8_t textureWidth, uint8_t textureHeight, int16_t screenWidth, int16_t screenHeight,
                      uint8_t red, uint8_t green, uint8_t blue, int32_t clutIndex) {
    // The far corner is inclusive. For example, u = 16 with textureWidth 32 gives u1 = 47, and
    // sums past 255 wrap. Each colour channel is halved on its own.
    texturedQuad(arena, x, y, screenWidth, screenHeight, u, v, uint8_t(u + textureWidth - 1),
                 uint8_t(v + textureHeight - 1), rgb(red >> 1, green >> 1, blue >> 1), selectClut(texture, clutIndex),
                 texture.tpage);
}

void drawIconQuad(PrimitiveBuffer& arena, const TextureInfo& texture, int16_t x, int16_t y, uint8_t u, uint8_t v) {
    // Here u1 = u + 28 and v1 = v + 34, so u = 100 gives u1 = 128. No -1 is applied, unlike in
    // drawTexturedQuad.
    texturedQuad(arena, x, y, kIconWidth, kIconHeight, u, v, uint8_t(u + kIconTexWidth), uint8_t(v + kIconTexHeight),
                 kIconNeutral, selectClut(texture, kIconClut), texture.tpage);
}

// Both pointers are dereferenced unconditionally.
void drawDot(const uint32_t* position, const uint32_t* colour) {
    auto* p = currentPrimitiveBuffer().allocate<Dot>();
    if (!p) return;
    // The colour goes out as given, not halved.
    p->body = {command(Dot::kCode, *colour), *position};
    gpu->chain(&p->header);
}

void drawRectOutline(PsxGpu& target, PrimitiveBuffer& arena, int16_t x, int16_t y, int16_t width, int16_t height,
                     uint32_t colour) {
    // Right and bottom are the last pixels inside the rectangle. For example, x = 10 with width 4
    // gives right = 13, so the top line covers columns 10 to 13.
    const int32_t right = x + width - 1, bottom = y + height - 1;
    const uint32_t lines[4][2] = {
        {xy(x, y), xy(right, y)},            // top
        {xy(x, bottom), xy(right, bottom)},  // bottom
        {xy(x, y), xy(x, bottom)},           // left
        {xy(right, y), xy(right, bottom)},   // right
    };
    for (const auto& line : lines) {
        auto* p = arena.allocate<Line>();
        // If the arena runs out partway through, the lines already chained stay chained and the
        // rest are dropped.
        if (!p) return;
        p->body = {command(Line::kCode, colour), line[0], line[1]};
        target.chain(&p->header);
    }
}
