// Block faces generated from cuboids of 512-unit blocks, for hand-written
// block world descriptions.
#pragma once

#include "Descriptions.h"

namespace datawriter {

// A cuboid of blocks: its lowest corner and its size in whole blocks.
struct BlockCuboidDesc {
    std::array<int16_t, 3> min{};
    std::array<int, 3> blocks{1, 1, 1};
    Rgb topColor{128, 128, 128};
    Rgb sideColor{96, 96, 96};
};

// The cuboid's outer faces: its top facing up and its four sides facing out
// (no bottom: blocks stand on the ground).
void addBlockCuboid(std::vector<BlockFaceDesc>& faces, const BlockCuboidDesc& cuboid);

}  // namespace datawriter
