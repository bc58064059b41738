// The blocks of video memory a textured primitive reads: its texture page
// and, for 4-bit and 8-bit pages, its colour table. Addresses wrap at the
// right edge of video memory as the rasteriser's do, so a block that runs
// past it is two blocks.
#pragma once

#include "VramRect.h"

#include <cstdint>

struct TextureFootprint {
    VramRect blocks[4];
    int count = 0;

    // Whether any block shares a pixel with the given one.
    bool overlaps(const VramRect& rect) const;
};

// What a vertex's mode and colour-table id read (GpuVertex); nothing for an
// untextured vertex.
TextureFootprint textureFootprint(uint16_t mode, uint32_t clut);
