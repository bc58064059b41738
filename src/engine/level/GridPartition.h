// A spatial index of one level mesh for collision: the textured faces of the
// mesh listed per cell of a square grid on the ground plane.
#pragma once

#include <engine/math/FixedPoint.h>

#include <EASTL/map.h>
#include <EASTL/vector.h>

#include <cstdint>

// Two ranges of the partition's face index list.
struct GridCell {
    uint16_t triangleStart = 0;
    uint16_t triangleCount = 0;
    uint16_t quadStart = 0;
    uint16_t quadCount = 0;
};

// Grid cells covered by something: columns x0..x1, rows z0..z1.
struct ColliderSpan {
    int16_t x0 = 0;
    int16_t z0 = 0;
    int16_t x1 = 0;
    int16_t z1 = 0;
};

struct GridPartition {
    uint32_t meshIndex = 0;
    // Key: the column along x in the low 16 bits, the row along z in the high 16.
    eastl::map<int32_t, GridCell> cells;
    eastl::vector<uint16_t> faceIndices;
    Fixed cellSize = Fixed::one();

    static constexpr int32_t cellKey(int16_t column, int16_t row) {
        return int32_t(uint32_t(uint16_t(row)) << 16 | uint16_t(column));
    }
};
