// Where a loaded texture sits in video memory: what every textured primitive
// takes its texture page word, texel offsets and colour table from.
#pragma once

#include <EASTL/vector.h>

#include <cstdint>

struct TextureInfo {
    // The texture page word (gp0::DrawModeWord): the page, the texel depth,
    // additive blending, dithered; the low 5 bits are the page index.
    uint16_t tpage = 0;
    uint16_t id = 0;
    // First texel column and line of the image inside its page.
    uint8_t u = 0;
    uint8_t v = 0;
    // Width in quarter words (the texel width of a 4-bit image), height in lines.
    int32_t width = 0;
    int32_t height = 0;
    // The colour table when the image has exactly one, else 0.
    uint16_t clut = 0;
    uint16_t clutEntries = 0;
    // One colour-table reference (entries << 16 | id) per table when the image
    // has two or more.
    eastl::vector<uint32_t> cluts;

    // An all-zero TextureInfo is a texture that was not placed.
    bool placed() const { return tpage != 0 || width != 0 || height != 0; }

    // The id of colour table `index`: that entry of `cluts` when the image has
    // several, else the single table. False for an index the list lacks.
    bool clutAt(uint32_t index, uint16_t& id) const {
        if (cluts.empty()) {
            id = clut;
            return true;
        }
        if (index >= cluts.size()) return false;
        id = uint16_t(cluts[index]);
        return true;
    }
    // A primitive's texture page word moved onto this texture's page.
    uint16_t onPage(uint16_t primitiveTpage) const {
        return uint16_t((primitiveTpage & ~kPageBits) | (tpage & kPageBits));
    }
    static constexpr uint16_t kPageBits = 0x1F;
    bool operator==(const TextureInfo&) const = default;
};
