// A static object's collision mesh as movement reads it: the faces of one
// grid cell, each textured quad split into the two triangles the drawing
// uses, with the face's stored normal for filtering before any intersection.
#pragma once

#include <engine/level/Level.h>
#include <engine/math/Vector.h>

#include <algorithm>
#include <cstdint>

struct CollisionTriangle {
    psyqo::Vec3 k0, k1, k2;
    const ShortVector* normal;
    // The triangle's or the quad's index within the mesh.
    int32_t face;
    bool isTriangle;
};

class CollisionMesh {
public:
    // False for block objects and objects without a usable grid partition or
    // face normals: they have no collision mesh.
    bool bind(const Level& level, const StaticObject& object);

    const GridPartition& grid() const { return *grid_; }
    int32_t cellKeyOf(const psyqo::Vec3& local) const { return int32_t(local.divideXZ(grid_->cellSize)); }

    // Calls visit(const CollisionTriangle&) for every face of the cell whose
    // normal passes `keep(normalY)`, triangles first; stops when visit returns
    // true and returns whether it did.
    template <typename Keep, typename Visit>
    bool forEachFace(int32_t cellKey, Keep&& keep, Visit&& visit) const;

private:
    const Mesh* mesh_ = nullptr;
    const GridPartition* grid_ = nullptr;
};

inline bool CollisionMesh::bind(const Level& level, const StaticObject& object) {
    if (object.isBlockObject() || !object.part.mesh) return false;
    const Mesh& mesh = *object.part.mesh;
    if (mesh.gridPartition < 0 || size_t(mesh.gridPartition) >= level.gridPartitions.size()) return false;
    const size_t faces = mesh.texturedTriangles.size() + mesh.texturedQuads.size();
    if (mesh.normals.size() < faces || mesh.vertices.size() < mesh.quadVertexStart(mesh.texturedQuads.size()))
        return false;
    mesh_ = &mesh;
    grid_ = &level.gridPartitions[size_t(mesh.gridPartition)];
    return true;
}

template <typename Keep, typename Visit>
bool CollisionMesh::forEachFace(int32_t cellKey, Keep&& keep, Visit&& visit) const {
    const auto found = grid_->cells.find(cellKey);
    if (found == grid_->cells.end()) return false;
    const GridCell& cell = found->second;
    const eastl::vector<uint16_t>& indices = grid_->faceIndices;
    const Mesh& mesh = *mesh_;
    auto at = [&](size_t vertex) {
        const ShortVector& v = mesh.vertices[vertex];
        return psyqo::Vec3::fromRaw(v.x, v.y, v.z);
    };
    const size_t triangleEnd = std::min<size_t>(size_t(cell.triangleStart) + cell.triangleCount, indices.size());
    for (size_t i = cell.triangleStart; i < triangleEnd; ++i) {
        const uint16_t t = indices[i];
        if (t >= mesh.texturedTriangles.size()) continue;
        const ShortVector& normal = mesh.normals[t];
        if (!keep(int32_t(normal.y))) continue;
        if (visit(CollisionTriangle{at(size_t(t) * 3), at(size_t(t) * 3 + 1), at(size_t(t) * 3 + 2), &normal, t, true}))
            return true;
    }
    const size_t quadEnd = std::min<size_t>(size_t(cell.quadStart) + cell.quadCount, indices.size());
    for (size_t i = cell.quadStart; i < quadEnd; ++i) {
        const uint16_t q = indices[i];
        if (q >= mesh.texturedQuads.size()) continue;
        const ShortVector& normal = mesh.normals[mesh.texturedTriangles.size() + q];
        if (!keep(int32_t(normal.y))) continue;
        const size_t base = mesh.quadVertexStart(q);
        const psyqo::Vec3 q0 = at(base), q1 = at(base + 1), q2 = at(base + 2), q3 = at(base + 3);
        if (visit(CollisionTriangle{q0, q1, q2, &normal, q, false})) return true;
        if (visit(CollisionTriangle{q1, q3, q2, &normal, q, false})) return true;
    }
    return false;
}
