/*
 * Encodes a paletted 4- or 8-bit image as a TIM file: a magic word, a flags word, an optional
 * block of colour tables, then the image block with texels packed into 16-bit words. Both blocks
 * start with their byte length and a 16-bit x, y, width and height, always at position 0, 0 here.
 */
#include "DataWriter.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace datawriter {

namespace {
constexpr uint32_t kTimMagic = 0x10;
constexpr uint32_t kHasClut = 0x8;
}  // namespace

WrittenFile writeTim(const TimDesc& tim) {
    if (tim.bitsPerPixel != 4 && tim.bitsPerPixel != 8) throw std::invalid_argument("TIM: 4 or 8 bits per pixel");
    // A 16-bit word holds four 4-bit or two 8-bit texels, so the width must divide evenly by that
    // count.
    const int texelsPerWord = tim.bitsPerPixel == 4 ? 4 : 2;
    if (tim.width <= 0 || tim.height <= 0 || tim.width % texelsPerWord != 0)
        throw std::invalid_argument("TIM: width must be a positive multiple of " + std::to_string(texelsPerWord));
    if (tim.texels.size() != size_t(tim.width) * size_t(tim.height))
        throw std::invalid_argument("TIM: " + std::to_string(tim.texels.size()) + " texels for a " +
                                    std::to_string(tim.width) + " x " + std::to_string(tim.height) + " image");

    ByteWriter out;
    out.mark("header");
    out.u32(kTimMagic);
    // Bit 0 is set for 8-bit images and bit 3 when tables follow; the id fills the bits from 4 up.
    out.u32((tim.bitsPerPixel == 8 ? 1u : 0u) | (tim.cluts.empty() ? 0u : kHasClut) | uint32_t(tim.id) << 4);
    if (!tim.cluts.empty()) {
        size_t clutWidth = 0;
        // Every table is padded with zeros to the longest one. Two tables of 16 entries make a
        // block of 12 + 2 x 16 x 2 = 76 bytes.
        for (const auto& table : tim.cluts) clutWidth = std::max(clutWidth, table.size());
        out.mark("colour tables");
        out.u32(uint32_t(12 + 2 * clutWidth * tim.cluts.size()));
        out.u16(0);
        out.u16(0);
        out.u16(uint16_t(clutWidth));
        out.u16(uint16_t(tim.cluts.size()));
        out.mark("colour table entries");
        for (const auto& table : tim.cluts)
            for (size_t i = 0; i < clutWidth; ++i) out.u16(i < table.size() ? table[i] : 0);
    }
    // Width is given in words, so a 64-texel 4-bit row is 16 words.
    const int words = tim.width / texelsPerWord;
    out.mark("image");
    out.u32(uint32_t(12 + 2 * words * tim.height));
    out.u16(0);
    out.u16(0);
    out.u16(uint16_t(words));
    out.u16(uint16_t(tim.height));
    out.mark("pixels");
    const int bits = tim.bitsPerPixel;
    for (int y = 0; y < tim.height; ++y) {
        for (int w = 0; w < words; ++w) {
            uint16_t word = 0;
            for (int t = 0; t < texelsPerWord; ++t) {
                const uint8_t index = tim.texels[size_t(y) * tim.width + w * texelsPerWord + t];
                if (bits == 4 && index > 15) throw std::invalid_argument("TIM: 4-bit texel above 15");
                // The first texel takes the lowest bits, so 4-bit texels 1, 2, 3, 4 pack to
                // 0x4321.
                word |= uint16_t(index << (t * bits));
            }
            out.u16(word);
        }
    }
    return out.finish();
}

}  // namespace datawriter
