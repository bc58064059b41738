// One vertex of the GPU's batch, laid out as the psx vertex shader reads it
// (32 bytes, integer attributes). Coordinates are video-memory pixels before
// the drawing offset; texturing happens in the shader.
#pragma once

#include <cstddef>
#include <cstdint>

struct GpuVertex {
    int32_t x = 0, y = 0;
    // Written by the back end: the primitive's place in the frame.
    float depth = 0.0f;
    // 0xBBGGRR; the top byte is whatever the packet held.
    uint32_t colour = 0;
    // Colour-table id: x = (clut AND 63) x 16, y = clut >> 6.
    uint32_t clut = 0;
    // 0x8000 untextured, 0x8200 untextured and dithered, else a texture-page word.
    uint16_t mode = 0;
    // Written by the back end: 1 for a semi-transparent primitive's copy in
    // the draw without blending, which keeps only its texels that do not blend.
    uint16_t solidPartOnly = 0;
    // Texel coordinates within the page, not wrapped.
    uint32_t u = 0, v = 0;

    bool operator==(const GpuVertex&) const = default;
};

static_assert(sizeof(GpuVertex) == 32, "the vertex buffer stride is 32 bytes");
static_assert(offsetof(GpuVertex, depth) == 8 && offsetof(GpuVertex, colour) == 12 &&
                  offsetof(GpuVertex, clut) == 16 && offsetof(GpuVertex, mode) == 20 && offsetof(GpuVertex, u) == 24,
              "attribute offsets as the vertex array declares them");
