// Block worlds are built of 512-unit square faces on the axis planes.
#pragma once

#include <engine/model/Mesh.h>

#include <EASTL/vector.h>

#include <cstdint>

struct BlockFace {
    static constexpr int16_t kSize = 512;
    static constexpr uint8_t kFaceTypeCount = 6;

    // The face's lowest corner.
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    uint16_t spare = 0;
    // With faceType, one little-endian word whose low 24 bits are a GP0 colour.
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    // 0-1: y plane, 2-3: x plane, 4-5: z plane; the two of a pair face opposite ways.
    uint8_t faceType = 0;

    // Corner 1, 2 or 3; any other number gives corner 0. Sums wrap at 16 bits.
    // A face type above 5 gives (0, 0, 0).
    ShortVector getCorner(int corner) const;
};
static_assert(sizeof(BlockFace) == 12);

struct BlockMesh {
    eastl::vector<BlockFace> faces;
};
