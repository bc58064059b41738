/*
 * Shadowed text is two passes over the same string: a flat dark pass through drawText, then the
 * gradient pass over it. The shadow's pen sits at y - 4 and the gradient's at y - 5, which puts
 * the shadow one row lower and one column right. formatInt shares a single static buffer across
 * all calls.
 */
#include "UiText.h"

#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/draw2d/SpriteDraw.h>
#include <pc/gpu/PsxGpu.h>

#include <EASTL/string.h>

#include <fmt/format.h>

namespace {
constexpr uint32_t kShadowColour = 0x1B0516;

struct Shade {
    uint8_t red, green, blue;
};
constexpr Shade kTop{216, 177, 227};
constexpr Shade kBottom{158, 98, 157};
constexpr Shade kDimmedTop{122, 83, 133};
constexpr Shade kDimmedBottom{64, 4, 63};

void shadow(const char* text, size_t length, int16_t x, int16_t y, const Font& font) {
    drawText(currentPrimitiveBuffer(), *gpu, text, length, gpuprim::xy(x + 1, y - 4), kShadowColour, font, false);
}

void gradient(const char* text, size_t length, int16_t x, int16_t y, const Font& font, const Shade& top,
              const Shade& bottom) {
    drawTextGradient(text, length, x, int16_t(y - 5), top.red, top.green, top.blue, bottom.red, bottom.green,
                     bottom.blue, font);
}
}  // namespace

void drawTextShadowed(const char* text, size_t length, int16_t x, int16_t y, const Font& font, bool dimmed) {
    shadow(text, length, x, y, font);
    gradient(text, length, x, y, font, dimmed ? kDimmedTop : kTop, dimmed ? kDimmedBottom : kBottom);
}

void drawTextShadowedWithTPage(const char* text, size_t length, int16_t x, int16_t y, const Font& font) {
    // drawTextShadowed binds no page itself, so it draws with whatever page is already set; this
    // variant binds the font's page before both passes.
    chainTexturePage(*gpu, currentPrimitiveBuffer(), font.texture.tpage);
    shadow(text, length, x, y, font);
    gradient(text, length, x, y, font, kTop, kBottom);
}

const char* formatInt(int value) {
    // Built once, on the first call, with room reserved for 19 characters; clear empties it
    // without giving that room back.
    static eastl::string buffer = [] {
        eastl::string s;
        s.reserve(19);
        return s;
    }();
    buffer.clear();
    fmt::format_to(std::back_inserter(buffer), "{}", value);
    return buffer.c_str();
}
