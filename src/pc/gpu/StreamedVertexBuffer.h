// The GL vertex buffer the GPU's batches are streamed into. Batches are
// appended behind the ones already drawn, so no write waits for a draw still
// reading the buffer; when the buffer is full it takes fresh storage (the old
// one is the driver's until its draws are done), sized for the whole of the
// frame that filled it, so a steady frame takes fresh storage at most once and
// the cost of a frame grows with its vertices and no faster.
#pragma once

#include "GpuVertex.h"

#include <pc/gl/GlHandle.h>

#include <cstdint>

class StreamedVertexBuffer {
public:
    // Vertices of the first storage, and the most the storage grows to;
    // frames past that take fresh storage more than once.
    static constexpr int32_t kInitialCapacity = 1 << 16;
    static constexpr int32_t kMaxCapacity = 1 << 20;

    // Creates the buffer and leaves it bound as the array buffer (a vertex
    // array set up next reads from it); needs the GL context current.
    void init();
    // A new frame: its vertices, or the last frame's if more, size the next
    // storage.
    void beginFrame() {
        lastFrameVertices = frameVertices;
        frameVertices = 0;
    }
    // Writes `count` vertices (at most kMaxCapacity) behind the last ones and
    // returns the index of the first, for the draw calls.
    int32_t append(const GpuVertex* vertices, int32_t count);

    int32_t capacity() const { return storageVertices; }
    // How many times the buffer took fresh storage since init.
    int64_t freshStorageCount() const { return freshStorages; }

private:
    void takeFreshStorage(int32_t vertices);

    GlBuffer buffer;
    int32_t storageVertices = 0;
    int32_t written = 0;
    int32_t frameVertices = 0;
    int32_t lastFrameVertices = 0;
    int64_t freshStorages = 0;
};
