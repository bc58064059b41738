// Turns one GPU packet (its GP0 words) into state changes and triangles on a
// GpuCommandSink. Knows the word layout of every command the game sends and
// nothing of how the result is drawn.
#pragma once

#include "Fragment.h"
#include "GpuCommandSink.h"

#include <cstdint>
#include <span>

class GpuCommandDecoder {
public:
    explicit GpuCommandDecoder(GpuCommandSink& sink) : sink(sink) {}

    // Executes one packet. A first word of 0 does nothing. A packet holding
    // fewer words than its command needs is reported on standard output and
    // skipped; nothing past its words is read. Throws std::runtime_error
    // "unknown prim type: {}" for a command outside the GPU's set and "raw
    // texture mode is not supported in polys yet" for raw-textured polygons.
    void execute(std::span<const uint32_t> words);
    void execute(const Fragment& fragment) { execute({fragment.words(), fragment.count}); }

private:
    void drawPolygon(std::span<const uint32_t> words);
    void drawRectangle(std::span<const uint32_t> words);
    void drawLines(std::span<const uint32_t> words);
    void drawLine(int32_t x0, int32_t y0, uint32_t colour0, int32_t x1, int32_t y1, uint32_t colour1);
    void setDrawArea(std::span<const uint32_t> words);
    void fill(std::span<const uint32_t> words);
    void copy(std::span<const uint32_t> words);
    // The mode word of an untextured vertex that may be dithered.
    uint16_t untexturedMode() const;

    GpuCommandSink& sink;
};
