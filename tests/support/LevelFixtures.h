// Small levels built in code for movement tests: meshes placed as static
// objects with computed normals and grid partitions, colliders and block
// meshes, written by the data writer and read back by Level::load.
#pragma once

#include <datawriter/BlockShapes.h>
#include <datawriter/DataWriter.h>
#include <datawriter/ModelShapes.h>

#include <engine/level/Level.h>

#include <array>
#include <vector>

namespace levelfixture {

using datawriter::Position;
using datawriter::VertexDesc;

inline datawriter::TexturedFaceDesc quad(VertexDesc a, VertexDesc b, VertexDesc c, VertexDesc d) {
    datawriter::TexturedFaceDesc f;
    f.vertices = {a, b, c, d};
    return f;
}

// A level being described: each mesh becomes one static object with its own
// grid partition.
struct LevelBuilder {
    datawriter::LevelDesc desc;
    int32_t cellSize = 1024;

    // Returns the static object's index. Yaws count 8192 to a turn, as in the file.
    size_t addMesh(std::vector<datawriter::TexturedFaceDesc> quads, Position at = {}, int16_t yaw = 0) {
        datawriter::MeshDesc mesh;
        mesh.name = uint32_t(desc.model.meshes.size() + 1);
        mesh.hasNormals = true;
        mesh.quads = std::move(quads);
        const uint16_t index = uint16_t(desc.model.meshes.size());
        desc.model.meshes.push_back(mesh);
        desc.staticObjects.push_back({at, 0, index, yaw, {-32000, -32000, -32000, 32000, 32000, 32000}});
        datawriter::GridPartitionDesc grid;
        grid.mesh = index;
        grid.cellSize = cellSize;
        grid.automatic = true;
        desc.gridPartitions.push_back(grid);
        return desc.staticObjects.size() - 1;
    }
    // A flat floor at height y, facing up, in tiles of 512.
    size_t addFloor(int16_t y, int16_t minX, int16_t minZ, int16_t maxX, int16_t maxZ, Position at = {},
                    int16_t yaw = 0) {
        datawriter::MeshDesc mesh;
        datawriter::addPlane(mesh, y, minX, minZ, maxX, maxZ, (maxX - minX + 511) / 512, (maxZ - minZ + 511) / 512,
                             {});
        return addMesh(mesh.quads, at, yaw);
    }
    void addCollider(Position at, Position min, Position max, int16_t angle = 0) {
        desc.colliders.push_back({uint32_t(desc.colliders.size() + 1), at, angle, min, max});
    }
    // A block object drawing block mesh faces; bounds in its own space.
    void addBlocks(std::vector<datawriter::BlockFaceDesc> faces, Position at, std::array<int16_t, 6> bounds) {
        desc.staticObjects.push_back({at, 1, uint16_t(desc.blockMeshes.size()), 0, bounds});
        desc.blockMeshes.push_back(std::move(faces));
    }

    Level build() const {
        const auto file = datawriter::writeLevel(desc);
        Level level;
        level.load(file.bytes.data(), file.bytes.size(), "fixture.lvl");
        return level;
    }
};

}  // namespace levelfixture
