/*
 * Cuts a level mesh's large textured faces into smaller ones. cutLevelFaces checks each triangle
 * and quad and hands it to cutTriangle (recursive halving) or cutQuad (one grid), which append
 * pieces to fresh lists. A piece is made by turning corners into Corner values, interpolating
 * position, texture coordinates and colour together, then rounding back in pieceOf. Each piece
 * then passes through markNearPass and, when the mesh has normals, receives its source face's
 * normal. The normals follow a face counter that runs through the triangles first and then the
 * quads.
 */
#include "FaceCutting.h"

#include <engine/model/Mesh.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace datawriter {

namespace {
// Everything of a corner that follows it into a piece.
struct Corner {
    // Doubles, so that nested interpolation rounds only once, in pieceOf.
    double x, y, z, u, v, r, g, b;
};

Corner cornerOf(const TexturedFaceDesc& f, size_t i) {
    const Uv uv = f.uvs.empty() ? Uv{0, 0} : f.uvs[i];
    const Rgb c = f.colors.empty() ? Rgb{128, 128, 128} : f.colors.size() == 1 ? f.colors[0] : f.colors[i];
    const VertexDesc& p = f.vertices[i];
    return {double(p.x), double(p.y), double(p.z), double(uv[0]), double(uv[1]),
            double(c[0]), double(c[1]), double(c[2])};
}

// t = 0 gives a and t = 1 gives b. For example, halfway between x 0 and x 768 gives 384.
Corner lerp(const Corner& a, const Corner& b, double t) {
    auto l = [t](double p, double q) { return p + (q - p) * t; };
    return {l(a.x, b.x), l(a.y, b.y), l(a.z, b.z), l(a.u, b.u), l(a.v, b.v), l(a.r, b.r), l(a.g, b.g), l(a.b, b.b)};
}

// std::lround rounds halves away from zero, so 383.5 becomes 384 and -383.5 becomes -384.
template <class T>
T rounded(double value) {
    return T(std::lround(value));
}

// A piece of `source` whose corners are `corners`, in the source's corner order.
TexturedFaceDesc pieceOf(const TexturedFaceDesc& source, const std::vector<Corner>& corners) {
    // Starting from a copy keeps texture, colour table, tpage, flags, command bytes, depth bias
    // and scroll. Only the corner data is replaced.
    TexturedFaceDesc piece = source;
    piece.vertices.clear();
    for (const Corner& c : corners)
        piece.vertices.push_back({rounded<int16_t>(c.x), rounded<int16_t>(c.y), rounded<int16_t>(c.z)});
    if (!source.uvs.empty()) {
        piece.uvs.clear();
        for (const Corner& c : corners) piece.uvs.push_back({rounded<uint8_t>(c.u), rounded<uint8_t>(c.v)});
    }
    if (source.colors.size() > 1) {
        piece.colors.clear();
        for (const Corner& c : corners)
            piece.colors.push_back({rounded<uint8_t>(c.r), rounded<uint8_t>(c.g), rounded<uint8_t>(c.b)});
    }
    return piece;
}

double length(const VertexDesc& a, const VertexDesc& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// An edge of 1600 with a limit of 768 gives ceil(2.08) = 3 pieces. A zero-length edge still gives
// 1.
int piecesAlong(double edge, int maxEdge) { return std::max(1, int(std::ceil(edge / maxEdge))); }

// A quad's corners 0-1 and 2-3 are opposite edges: the grid runs s along
// them and t from the first to the second.
void cutQuad(const TexturedFaceDesc& f, int maxEdge, std::vector<TexturedFaceDesc>& out) {
    const auto& p = f.vertices;
    // Columns are set by the longer of the two s edges and rows by the longer t edge. For example,
    // a 1536 by 700 quad gives 2 columns and 1 row.
    const int columns = piecesAlong(std::max(length(p[0], p[1]), length(p[2], p[3])), maxEdge);
    const int rows = piecesAlong(std::max(length(p[0], p[2]), length(p[1], p[3])), maxEdge);
    const Corner c[4] = {cornerOf(f, 0), cornerOf(f, 1), cornerOf(f, 2), cornerOf(f, 3)};
    // Bilinear: s moves along edges 0-1 and 2-3, and t moves between them. Each piece lists its
    // corners in the source's 0, 1, 2, 3 order, so the GPU order survives.
    auto at = [&](int column, int row) {
        const double s = double(column) / columns, t = double(row) / rows;
        return lerp(lerp(c[0], c[1], s), lerp(c[2], c[3], s), t);
    };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            out.push_back(pieceOf(f, {at(column, row), at(column + 1, row), at(column, row + 1),
                                      at(column + 1, row + 1)}));
}

// Halves every edge until none is too long, keeping the corners' turn.
void cutTriangle(const TexturedFaceDesc& f, int maxEdge, std::vector<TexturedFaceDesc>& out) {
    const auto& p = f.vertices;
    // The recursion stops once every edge fits. A triangle whose longest edge is 2000 is halved
    // twice, giving 1000 and then 500, and ends as 16 pieces.
    if (std::max({length(p[0], p[1]), length(p[1], p[2]), length(p[2], p[0])}) <= maxEdge) {
        out.push_back(f);
        return;
    }
    const Corner c0 = cornerOf(f, 0), c1 = cornerOf(f, 1), c2 = cornerOf(f, 2);
    // The middle triangle is listed m01, m12, m02, which follows the same cycle as c0, c1, c2.
    const Corner m01 = lerp(c0, c1, 0.5), m02 = lerp(c0, c2, 0.5), m12 = lerp(c1, c2, 0.5);
    for (const auto& corners : {std::vector<Corner>{c0, m01, m02}, std::vector<Corner>{m01, c1, m12},
                                std::vector<Corner>{m02, m12, c2}, std::vector<Corner>{m01, m12, m02}})
        cutTriangle(pieceOf(f, corners), maxEdge, out);
}

// Translucent faces stay whole: the near pass would sew their pieces
// together with opaque seams.
void markNearPass(TexturedFaceDesc& f) {
    // A face carrying any of these bits keeps its flags untouched. Every other face gains the
    // near-pass bit, and a face that already had it keeps it.
    constexpr uint8_t kKeepsItsPass = FaceFlags::kSemiTransparentA | FaceFlags::kSemiTransparentB |
                                      FaceFlags::kQuadFlag08 | FaceFlags::kQuadFlag40;
    if (!(f.faceFlags & kKeepsItsPass)) f.faceFlags |= FaceFlags::kNearPass;
}
}  // namespace

void cutLevelFaces(MeshDesc& mesh, int maxEdge) {
    // A zero limit would divide by zero in piecesAlong and never end cutTriangle's recursion.
    if (maxEdge <= 0) throw std::invalid_argument("face cutting: the longest edge must be positive");
    // Normals are optional. When given, there must be exactly one per triangle and quad.
    const bool givenNormals = !mesh.normals.empty();
    if (givenNormals && mesh.normals.size() != mesh.triangles.size() + mesh.quads.size())
        throw std::invalid_argument("mesh: one normal per textured face");
    std::vector<TexturedFaceDesc> triangles, quads;
    std::vector<VertexDesc> normals;
    // The counter runs across both passes, triangles first, so mesh.normals must list triangle
    // normals before quad normals.
    size_t face = 0;
    auto cut = [&](const std::vector<TexturedFaceDesc>& faces, size_t corners, std::vector<TexturedFaceDesc>& out,
                   void (*cutOne)(const TexturedFaceDesc&, int, std::vector<TexturedFaceDesc>&)) {
        for (const TexturedFaceDesc& f : faces) {
            if (f.vertices.size() != corners)
                throw std::invalid_argument("face cutting: a face with " + std::to_string(f.vertices.size()) +
                                            " corners where " + std::to_string(corners) + " are needed");
            // The pieces of this face start at `before`, so only they are flagged and each gets
            // one copy of the face's normal.
            const size_t before = out.size();
            cutOne(f, maxEdge, out);
            for (size_t i = before; i < out.size(); ++i) {
                markNearPass(out[i]);
                if (givenNormals) normals.push_back(mesh.normals[face]);
            }
            ++face;
        }
    };
    // This order must match the normals' order for the shared face counter.
    cut(mesh.triangles, 3, triangles, cutTriangle);
    cut(mesh.quads, 4, quads, cutQuad);
    // The lists are replaced only after both passes. A face that throws leaves the mesh untouched.
    mesh.triangles = std::move(triangles);
    mesh.quads = std::move(quads);
    // A mesh without normals keeps an empty list, so normals are later computed from the pieces.
    if (givenNormals) mesh.normals = std::move(normals);
}

}  // namespace datawriter
