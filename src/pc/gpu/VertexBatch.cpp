/*
 * Keeps a triangle only when its bounding box, shifted by the drawing offset, touches the draw
 * area. Each kept vertex is copied with the given depth and solid mark, and its clipped box widens
 * the batch's covered block.
 */
#include "VertexBatch.h"

#include <algorithm>

bool VertexBatch::pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, float depth,
                               bool solidPartOnly) {
    const int32_t minX = std::min({a.x, b.x, c.x}) + offsetX, maxX = std::max({a.x, b.x, c.x}) + offsetX;
    const int32_t minY = std::min({a.y, b.y, c.y}) + offsetY, maxY = std::max({a.y, b.y, c.y}) + offsetY;
    // The area's edges are inclusive, so a box touching only the edge column is kept.
    if (minX > area.right || maxX < area.left || minY > area.bottom || maxY < area.top) return false;
    const uint16_t solidMark = solidPartOnly ? 1 : 0;
    for (const GpuVertex* v : {&a, &b, &c}) {
        GpuVertex& out = vertices.emplace_back(*v);
        out.depth = depth;
        out.solidPartOnly = solidMark;
    }
    const int32_t left = std::max(minX, area.left), top = std::max(minY, area.top);
    // Plus one, because right and bottom are inclusive.
    const VramRect box{int16_t(left), int16_t(top), int16_t(std::min(maxX, area.right) - left + 1),
                       int16_t(std::min(maxY, area.bottom) - top + 1)};
    cover = boundingUnion(cover, box);
    return true;
}
