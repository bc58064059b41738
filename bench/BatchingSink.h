// The GPU back end's decode and batch without OpenGL, for the benchmarks that
// time the GPU emulation's share of a frame: a sink that keeps the draw mode
// and area as the back end does, fills its vertex batch (emptied when full,
// as a draw would) and counts the triangles that went in.
#pragma once

#include <pc/gpu/GpuCommandDecoder.h>
#include <pc/gpu/PsxGpu.h>

#include <cstdint>

struct BatchingSink final : GpuCommandSink {
    uint16_t mode = 0;
    DrawArea area{0, 16, 319, 255};
    VertexBatch batch;
    int64_t triangles = 0;

    BatchingSink() { batch.setClip(area, 0, 16); }
    uint16_t currentDrawMode() const override { return mode; }
    DrawArea currentDrawArea() const override { return area; }
    void setDrawMode(uint16_t m) override { mode = m; }
    void setSemiTransparent(bool) override {}
    void setTextureWindow(const gp0::TextureWindow&) override {}
    void setDrawArea(const DrawArea& a) override { area = a; }
    void setDrawOffset(int32_t, int32_t) override {}
    void setMask(bool, bool) override {}
    void fill(const VramRect&, uint32_t) override {}
    void copy(const VramCopy&) override {}
    void pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) override {
        if (!batch.hasRoomForTriangle()) batch.clear();
        triangles += batch.pushTriangle(a, b, c, 0.5f);
    }
};
