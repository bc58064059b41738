#include "BlockShapes.h"

#include <stdexcept>

namespace datawriter {

namespace {
// Face types by the way the face looks: the collision code takes type 0 as
// ground, 2 and 3 as the +x and -x sides, 5 and 4 as the +z and -z sides.
constexpr uint8_t kTop = 0;
constexpr uint8_t kPlusX = 2;
constexpr uint8_t kMinusX = 3;
constexpr uint8_t kMinusZ = 4;
constexpr uint8_t kPlusZ = 5;
constexpr int kBlock = 512;
}  // namespace

void addBlockCuboid(std::vector<BlockFaceDesc>& faces, const BlockCuboidDesc& c) {
    for (int n : c.blocks)
        if (n <= 0) throw std::invalid_argument("block cuboid: block counts must be positive");
    auto coordinate = [](int value) {
        if (value < INT16_MIN || value > INT16_MAX) throw std::invalid_argument("block cuboid: outside 16 bits");
        return int16_t(value);
    };
    auto face = [&](int x, int y, int z, const Rgb& color, uint8_t type) {
        faces.push_back(BlockFaceDesc{coordinate(x), coordinate(y), coordinate(z), color, type});
    };
    const int x0 = c.min[0], y0 = c.min[1], z0 = c.min[2];
    const int nx = c.blocks[0], ny = c.blocks[1], nz = c.blocks[2];
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k) face(x0 + i * kBlock, y0 + ny * kBlock, z0 + k * kBlock, c.topColor, kTop);
    for (int j = 0; j < ny; ++j) {
        for (int k = 0; k < nz; ++k) {
            face(x0 + nx * kBlock, y0 + j * kBlock, z0 + k * kBlock, c.sideColor, kPlusX);
            face(x0, y0 + j * kBlock, z0 + k * kBlock, c.sideColor, kMinusX);
        }
        for (int i = 0; i < nx; ++i) {
            face(x0 + i * kBlock, y0 + j * kBlock, z0 + nz * kBlock, c.sideColor, kPlusZ);
            face(x0 + i * kBlock, y0 + j * kBlock, z0, c.sideColor, kMinusZ);
        }
    }
}

}  // namespace datawriter
