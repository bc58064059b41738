// What the GP0 command decoder drives: the GPU state a packet changes and the
// triangles it draws. The OpenGL back end implements it; tests record it.
#pragma once

#include "GpuCommand.h"
#include "GpuVertex.h"
#include "VramRect.h"

#include <cstdint>

// The rectangle drawing is clipped to, in video-memory pixels, inclusive on
// all four sides.
struct DrawArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool operator==(const DrawArea&) const = default;
};

class GpuCommandSink {
public:
    virtual ~GpuCommandSink() = default;

    // State the decoder builds vertices from.
    virtual uint16_t currentDrawMode() const = 0;
    virtual DrawArea currentDrawArea() const = 0;

    // State changes. Each takes effect for the triangles pushed after it.
    virtual void setDrawMode(uint16_t mode) = 0;
    virtual void setSemiTransparent(bool on) = 0;
    virtual void setTextureWindow(const gp0::TextureWindow& window) = 0;
    virtual void setDrawArea(const DrawArea& area) = 0;
    virtual void setDrawOffset(int32_t x, int32_t y) = 0;
    virtual void setMask(bool setMask, bool checkMask) = 0;

    // Video-memory operations; the blocks are already clipped to video memory
    // and never empty.
    virtual void fill(const VramRect& rect, uint32_t colour) = 0;
    virtual void copy(const VramCopy& copy) = 0;

    // One triangle of the current packet, in drawing order.
    virtual void pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) = 0;
};
