/*
 * Generates textured quads for boxes and tiled floors and appends them to a mesh's quad list. Both
 * shapes build corners in the GPU's quad order and pass them to quadOf. quadOf copies one
 * surface's texture, colour and flags onto every face. When asked, it also mirrors the corner
 * order so the face is seen from the other side.
 */
#include "ModelShapes.h"

#include <algorithm>
#include <stdexcept>

namespace datawriter {

namespace {
// Mirroring swaps the left and right corners of both rows, which reverses the winding. The uvs
// stay in slot order, so the texture reads the same way from the side it is now visible from.
TexturedFaceDesc quadOf(const std::array<VertexDesc, 4>& corners, const SurfaceDesc& s, bool mirrored) {
    TexturedFaceDesc face;
    face.vertices.assign(corners.begin(), corners.end());
    if (mirrored) {
        std::swap(face.vertices[0], face.vertices[1]);
        std::swap(face.vertices[2], face.vertices[3]);
    }
    face.uvs = {Uv{s.uv[0], s.uv[1]}, Uv{s.uv[2], s.uv[1]}, Uv{s.uv[0], s.uv[3]}, Uv{s.uv[2], s.uv[3]}};
    // A single colour is given, which the model writer then uses for all four corners.
    face.colors = {s.color};
    face.textureId = s.textureId;
    face.clutIndex = s.clutIndex;
    face.tpage = s.tpage;
    face.faceFlags = s.faceFlags;
    return face;
}
}  // namespace

void addBox(MeshDesc& mesh, const VertexDesc& lo, const VertexDesc& hi, const SurfaceDesc& surface, bool inward,
            const std::vector<std::string>& skip) {
    auto v = [](int16_t x, int16_t y, int16_t z) { return VertexDesc{x, y, z}; };
    // Corners in the GPU's quad order (top left, top right, bottom left,
    // bottom right) as seen from outside the box, y up.
    const struct {
        const char* name;
        std::array<VertexDesc, 4> corners;
    } sides[] = {
        {"front", {v(lo.x, hi.y, hi.z), v(hi.x, hi.y, hi.z), v(lo.x, lo.y, hi.z), v(hi.x, lo.y, hi.z)}},
        {"back", {v(hi.x, hi.y, lo.z), v(lo.x, hi.y, lo.z), v(hi.x, lo.y, lo.z), v(lo.x, lo.y, lo.z)}},
        {"right", {v(hi.x, hi.y, hi.z), v(hi.x, hi.y, lo.z), v(hi.x, lo.y, hi.z), v(hi.x, lo.y, lo.z)}},
        {"left", {v(lo.x, hi.y, lo.z), v(lo.x, hi.y, hi.z), v(lo.x, lo.y, lo.z), v(lo.x, lo.y, hi.z)}},
        {"top", {v(lo.x, hi.y, lo.z), v(hi.x, hi.y, lo.z), v(lo.x, hi.y, hi.z), v(hi.x, hi.y, hi.z)}},
        {"bottom", {v(lo.x, lo.y, hi.z), v(hi.x, lo.y, hi.z), v(lo.x, lo.y, lo.z), v(hi.x, lo.y, lo.z)}},
    };
    // Skip names are compared exactly, and a name matching no side is ignored. Faces are appended
    // in the order front, back, right, left, top, bottom.
    for (const auto& side : sides) {
        if (std::find(skip.begin(), skip.end(), side.name) != skip.end()) continue;
        mesh.quads.push_back(quadOf(side.corners, surface, inward));
    }
}

void addPlane(MeshDesc& mesh, int16_t y, int16_t minX, int16_t minZ, int16_t maxX, int16_t maxZ, int tilesX,
              int tilesZ, const SurfaceDesc& surface) {
    if (tilesX <= 0 || tilesZ <= 0) throw std::invalid_argument("plane: tile counts must be positive");
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            // Edges use integer division on the full span, so neighbouring tiles share edges and
            // the last edge lands exactly on max. For example, 0 to 100 in 3 tiles gives edges 0,
            // 33, 66 and 100.
            const auto x0 = int16_t(minX + (maxX - minX) * tx / tilesX);
            const auto x1 = int16_t(minX + (maxX - minX) * (tx + 1) / tilesX);
            const auto z0 = int16_t(minZ + (maxZ - minZ) * tz / tilesZ);
            const auto z1 = int16_t(minZ + (maxZ - minZ) * (tz + 1) / tilesZ);
            // Corners (x0,z0), (x1,z0), (x0,z1), (x1,z1) give faceNormal a normal of +y when max
            // exceeds min on both axes, so the plane faces up.
            mesh.quads.push_back(quadOf({VertexDesc{x0, y, z0}, VertexDesc{x1, y, z0}, VertexDesc{x0, y, z1},
                                         VertexDesc{x1, y, z1}},
                                        surface, false));
        }
    }
}

}  // namespace datawriter
