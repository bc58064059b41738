// Triangles waiting to be drawn: fixed-size vertex records collected until
// the GPU's next flush. Triangles that lie wholly outside the draw area never
// enter it.
#pragma once

#include "GpuCommandSink.h"
#include "GpuVertex.h"
#include "VramRect.h"

#include <cstdint>
#include <vector>

class VertexBatch {
public:
    static constexpr int32_t kCapacity = 60000;

    // The storage is reserved, not filled: each vertex is written when its
    // triangle is kept, and nothing reads past the last one.
    VertexBatch() { vertices.reserve(kCapacity); }

    int32_t size() const { return int32_t(vertices.size()); }
    bool empty() const { return vertices.empty(); }
    // Room for one more triangle.
    bool hasRoomForTriangle() const { return size() + 3 <= kCapacity; }
    const GpuVertex* data() const { return vertices.data(); }
    const GpuVertex& operator[](int32_t i) const { return vertices[size_t(i)]; }

    // The draw area and drawing offset triangles are tested against.
    void setClip(const DrawArea& drawArea, int32_t drawOffsetX, int32_t drawOffsetY) {
        area = drawArea;
        offsetX = drawOffsetX;
        offsetY = drawOffsetY;
    }

    // Appends a triangle with the given depth (and the back end's mark for
    // the solid part of a semi-transparent primitive) unless its bounding
    // box, moved by the drawing offset, misses the draw area; the caller
    // makes room first. Returns whether it was kept.
    bool pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c, float depth,
                      bool solidPartOnly = false);
    // The block of video memory the kept triangles may draw on: their
    // bounding box within the draw area, empty for an empty batch.
    VramRect covered() const { return cover; }
    void clear() {
        vertices.clear();
        cover = {};
    }

private:
    std::vector<GpuVertex> vertices;
    VramRect cover;
    DrawArea area;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};
