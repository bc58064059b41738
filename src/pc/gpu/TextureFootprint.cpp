#include "TextureFootprint.h"

#include "GpuCommand.h"

namespace {

constexpr int32_t kPageHeight = 256;
constexpr int32_t kPageColumnWidth = 64;
constexpr int32_t kClutColumnWidth = 16;
constexpr int32_t kClutColumns = 64;

// A block of one line or more that may run past the right edge: the part up
// to it, and the part wrapped round to x 0.
void addWrapped(TextureFootprint& footprint, int32_t x, int32_t y, int32_t width, int32_t height) {
    const int32_t inside = std::min(width, kVramWidth - x);
    footprint.blocks[footprint.count++] = {int16_t(x), int16_t(y), int16_t(inside), int16_t(height)};
    if (inside < width) footprint.blocks[footprint.count++] = {0, int16_t(y), int16_t(width - inside), int16_t(height)};
}

}  // namespace

bool TextureFootprint::overlaps(const VramRect& rect) const {
    for (int i = 0; i < count; ++i)
        if (::overlaps(blocks[i], rect)) return true;
    return false;
}

TextureFootprint textureFootprint(uint16_t mode, uint32_t clut) {
    TextureFootprint footprint;
    const gp0::DrawModeWord word{mode};
    if (mode & gp0::DrawModeWord::kUntextured) return footprint;
    const int32_t pageX = int32_t(mode & gp0::DrawModeWord::kPageXMask) * kPageColumnWidth;
    const int32_t pageY = (mode & gp0::DrawModeWord::kPageYBit) ? kPageHeight : 0;
    // A page spans 256 texels: 64 words of four 4-bit texels, 128 of two
    // 8-bit ones, 256 of direct colour (the reserved depth reads as direct).
    int32_t pageWidth = 256;
    int32_t clutWidth = 0;
    switch (word.textureDepth()) {
        case gp0::TextureDepth::Clut4: pageWidth = 64, clutWidth = 16; break;
        case gp0::TextureDepth::Clut8: pageWidth = 128, clutWidth = 256; break;
        default: break;
    }
    addWrapped(footprint, pageX, pageY, pageWidth, kPageHeight);
    if (clutWidth > 0) {
        const int32_t clutX = int32_t(clut % kClutColumns) * kClutColumnWidth;
        const int32_t clutY = int32_t(clut / kClutColumns) % kVramHeight;
        addWrapped(footprint, clutX, clutY, clutWidth, 1);
    }
    return footprint;
}
