// Faces generated from simple shapes, for hand-written model descriptions.
#pragma once

#include "Descriptions.h"

namespace datawriter {

// What the generated faces are made of.
struct SurfaceDesc {
    uint16_t textureId = 0;
    uint16_t clutIndex = 0;
    uint16_t tpage = 0;
    uint8_t faceFlags = 0;
    std::array<uint8_t, 4> uv{0, 0, 63, 63};  // u0, v0, u1, v1 of every face
    Rgb color{128, 128, 128};
};

// The six faces of a box (those not skipped), as seen from outside, or from
// inside with `inward` (the walls of a room). Skip names: top, bottom,
// left (-x), right (+x), back (-z), front (+z).
void addBox(MeshDesc& mesh, const VertexDesc& min, const VertexDesc& max, const SurfaceDesc& surface,
            bool inward = false, const std::vector<std::string>& skip = {});

// A floor at height y from (minX, minZ) to (maxX, maxZ) in tilesX x tilesZ
// quads facing up.
void addPlane(MeshDesc& mesh, int16_t y, int16_t minX, int16_t minZ, int16_t maxX, int16_t maxZ, int tilesX,
              int tilesZ, const SurfaceDesc& surface);

}  // namespace datawriter
