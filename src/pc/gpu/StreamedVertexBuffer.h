// The GL vertex buffer the GPU's batches are streamed into: a ring whose
// storage is allocated once, when the GPU starts. Batches are appended behind
// the ones already drawn, so no write waits for a draw still reading the
// buffer; when the ring is full the next batch goes to its start again, once
// the draws of the lap before are done. Fresh
// storage is never taken while the game runs: a software GL zeroes every new
// storage, which made a frame that outgrew the buffer (a level switch into a
// larger scene) cost a hundred milliseconds and more.
#pragma once

#include "GpuVertex.h"

#include <pc/gl/GlHandle.h>

#include <cstdint>

class StreamedVertexBuffer {
public:
    // Vertices the ring holds: a lap is a few frames of the largest scenes
    // (64k triangles), so the wait at the wrap finds their draws done or
    // nearly.
    static constexpr int32_t kCapacity = 1 << 19;

    // Creates the buffer and its storage and leaves it bound as the array
    // buffer (a vertex array set up next reads from it); needs the GL context
    // current.
    void init();
    // Writes `count` vertices (at most kCapacity) behind the last ones and
    // returns the index of the first, for the draw calls.
    int32_t append(const GpuVertex* vertices, int32_t count);

    int32_t capacity() const { return kCapacity; }
    // How many times the buffer was given storage (once, by init: the ring
    // never takes fresh storage while the game runs).
    int64_t storageAllocations() const { return allocations; }
    // How many times the writes went back to the start of the ring.
    int64_t laps() const { return wraps; }

private:
    GlBuffer buffer;
    int32_t written = 0;
    int64_t allocations = 0;
    int64_t wraps = 0;
};
