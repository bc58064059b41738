/*
 * Assigns each textured triangle and quad of one mesh to every grid cell that its x/z bounding box
 * touches, then flattens the per-cell lists into one shared index array. Cells are gathered in a
 * std::map keyed by GridPartition::cellKey, so they come out in ascending key order. Each cell
 * records where its triangle run and then its quad run start in faceIndices. Any cells and indices
 * already in the partition are replaced.
 */
#include "DataWriter.h"

#include <engine/level/GridPartition.h>
#include <engine/math/Vector.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace datawriter {

// Cell size zero or below is rejected before any work, since every cell lookup below uses it.
void buildGridPartition(const MeshDesc& mesh, GridPartitionDesc& partition) {
    if (partition.cellSize <= 0) throw std::invalid_argument("grid partition: cell size must be positive");
    struct Lists {
        std::vector<uint16_t> triangles, quads;
    };
    std::map<int32_t, Lists> cells;
    // Triangles and quads are numbered separately, so isQuad picks which list gets the index. A
    // face whose box spans two columns and two rows is added to four cells.
    auto add = [&](const TexturedFaceDesc& face, uint16_t index, bool isQuad) {
        int minX = INT32_MAX, maxX = INT32_MIN, minZ = INT32_MAX, maxZ = INT32_MIN;
        for (const VertexDesc& v : face.vertices) {
            minX = std::min<int>(minX, v.x), maxX = std::max<int>(maxX, v.x);
            minZ = std::min<int>(minZ, v.z), maxZ = std::max<int>(maxZ, v.z);
        }
        // Cells as the game finds them for a point: the same rule, not C's
        // division, which would put faces left of 0 one cell off.
        const int lastRow = gridCellOf(maxZ, partition.cellSize);
        const int lastColumn = gridCellOf(maxX, partition.cellSize);
        for (int row = gridCellOf(minZ, partition.cellSize); row <= lastRow; ++row) {
            for (int column = gridCellOf(minX, partition.cellSize); column <= lastColumn; ++column) {
                const int32_t key = GridPartition::cellKey(int16_t(column), int16_t(row));
                (isQuad ? cells[key].quads : cells[key].triangles).push_back(index);
            }
        }
    };
    for (size_t i = 0; i < mesh.triangles.size(); ++i) add(mesh.triangles[i], uint16_t(i), false);
    for (size_t i = 0; i < mesh.quads.size(); ++i) add(mesh.quads[i], uint16_t(i), true);

    partition.cells.clear();
    partition.faceIndices.clear();
    // Example: if earlier cells used 5 indices and this cell has 2 triangles and 1 quad, then
    // triangleStart is 5, triangleCount 2, quadStart 7 and quadCount 1.
    for (const auto& [key, lists] : cells) {
        GridCellDesc cell;
        cell.key = key;
        cell.triangleStart = uint16_t(partition.faceIndices.size());
        cell.triangleCount = uint16_t(lists.triangles.size());
        partition.faceIndices.insert(partition.faceIndices.end(), lists.triangles.begin(), lists.triangles.end());
        cell.quadStart = uint16_t(partition.faceIndices.size());
        cell.quadCount = uint16_t(lists.quads.size());
        partition.faceIndices.insert(partition.faceIndices.end(), lists.quads.begin(), lists.quads.end());
        partition.cells.push_back(cell);
    }
    // Starts and counts are 16-bit, so the total index count is checked against 0xFFFF once every
    // cell has been flattened.
    if (partition.faceIndices.size() > 0xFFFF) throw std::invalid_argument("grid partition: too many indices");
}

}  // namespace datawriter
