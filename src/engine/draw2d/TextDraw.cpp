/*
 * Turns byte strings into one packet per glyph. layOut walks the bytes and computes each glyph's
 * screen corner, and each public writer passes it a lambda that fills one packet and links it into
 * a PacketList. The whole list is then chained with a single call, after the optional texture-page
 * packet, so the glyphs follow their draw mode in text order. The colour table always comes from
 * fontClut.
 */
#include "TextDraw.h"

#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include "SpriteDraw.h"

#include <pc/gpu/PsxGpu.h>

using namespace gpuprim;

namespace {
constexpr char kNewline = '\n';

// Walks the text with the pen rules shared by every text writer: calls
// glyph(g, x, y) for each glyph with its top-left corner, and returns the
// pen position after the text on the top of its last line.
template <class GlyphFn>
uint32_t layOut(const char* text, size_t length, int16_t x0, int16_t y0, const Font& font, GlyphFn glyph) {
    // The line index and pen offset are relative to the start position; newlines reset the pen but
    // never the start.
    int16_t line = 0;
    int16_t pen = 0;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = uint8_t(text[i]);
        if (c == kNewline) {
            ++line;
            pen = 0;
            continue;
        }
        const Glyph& g = font.glyphs[c];
        glyph(g, int16_t(x0 + pen + g.xOffset), int16_t(y0 + font.lineHeight * (line + 1) - g.yOffset));
        pen = int16_t(pen + g.advance);
    }
    // For example, after one newline with lineHeight 12, the returned y is y0 + 12.
    return xy(int16_t(x0 + pen), int16_t(y0 + font.lineHeight * line));
}

// Glyph packets are linked among themselves and chained at once.
struct PacketList {
    Fragment* first = nullptr;
    Fragment* last = nullptr;
    // The list is singly linked through Fragment::next, with first set only by the first append.
    // If nothing is appended, first stays null.
    void append(Fragment* f) {
        if (last)
            last->next = f;
        else
            first = f;
        last = f;
    }
};
}  // namespace

// A set clutChoice asks for table 0 and a clear one for table 1. selectClut falls back to the
// texture's single table if that index is missing.
uint16_t fontClut(const Font& font) { return selectClut(font.texture, font.clutChoice ? 0 : 1); }

uint32_t drawText(PrimitiveBuffer& arena, PsxGpu& target, const char* text, size_t length, uint32_t position,
                  uint32_t colour, const Font& font, bool withTPage) {
    if (withTPage) chainTexturePage(target, arena, font.texture.tpage);
    const uint16_t clut = fontClut(font);
    // The colour is used as given, not halved. The semi-transparency flag is not applied, and one
    // command word is shared by every glyph.
    const uint32_t first = command(Sprite::kCode, colour);
    PacketList list;
    const uint32_t end =
        layOut(text, length, xOf(position), yOf(position), font, [&](const Glyph& g, int16_t x, int16_t y) {
            auto* p = arena.allocate<Sprite>();
            // Allocation failure drops only this glyph. layOut still advances the pen, so later
            // glyphs keep their places.
            if (!p) return;
            p->body = {first, xy(x, y), texcoord(g.u, g.v, clut), xy(g.width, g.height)};
            list.append(&p->header);
        });
    // A single chain call links the whole run of glyphs behind any page packet chained above.
    target.chain(list.first);
    return end;
}

uint32_t drawTextWithTPage(PrimitiveBuffer& arena, PsxGpu& target, const char* text, size_t length, uint32_t position,
                           uint32_t colour, const Font& font) {
    return drawText(arena, target, text, length, position, colour, font, true);
}

void drawTextGradient(const char* text, size_t length, int16_t x0, int16_t y0, uint8_t topRed, uint8_t topGreen,
                      uint8_t topBlue, uint8_t bottomRed, uint8_t bottomGreen, uint8_t bottomBlue, const Font& font) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    // Unlike drawText, the page packet is always written here, and it goes to the global gpu.
    chainTexturePage(*gpu, arena, font.texture.tpage);
    const uint16_t clut = fontClut(font);
    const uint16_t tpage = font.texture.tpage;
    const uint8_t du = font.texture.u, dv = font.texture.v;
    // The top colour shares the command word with the packet code. Masking with kColourMask gives
    // the bare colour for the second vertex.
    const uint32_t top = command(TexturedGouraudQuad::kCode, rgb(topRed >> 1, topGreen >> 1, topBlue >> 1));
    const uint32_t bottom = rgb(bottomRed >> 1, bottomGreen >> 1, bottomBlue >> 1);
    PacketList list;
    layOut(text, length, x0, y0, font, [&](const Glyph& g, int16_t x, int16_t y) {
        auto* p = arena.allocate<TexturedGouraudQuad>();
        if (!p) return;
        const uint8_t u0 = uint8_t(g.u + du), v0 = uint8_t(g.v + dv);
        // These sums wrap at 256, like the page offsets added just above.
        const uint8_t u1 = uint8_t(u0 + g.width), v1 = uint8_t(v0 + g.height);
        const int16_t x1 = int16_t(x + g.width), y1 = int16_t(y + g.height);
        // The two top vertices carry the top colour and the two bottom vertices the bottom colour,
        // which shades each glyph vertically. The clut goes with the first texcoord and the page
        // with the second.
        p->body = {top,
                   xy(x, y),
                   texcoord(u0, v0, clut),
                   top & kColourMask,
                   xy(x1, y),
                   texcoord(u1, v0, tpage),
                   bottom,
                   xy(x, y1),
                   texcoord(u0, v1),
                   bottom,
                   xy(x1, y1),
                   texcoord(u1, v1)};
        list.append(&p->header);
    });
    // The pen position from layOut is not used here, so this writer returns nothing.
    gpu->chain(list.first);
}
