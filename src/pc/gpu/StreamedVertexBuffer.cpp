#include "StreamedVertexBuffer.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstring>

void StreamedVertexBuffer::init() {
    buffer = GlBuffer::generate();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    takeFreshStorage(kInitialCapacity);
    freshStorages = 0;
    frameVertices = lastFrameVertices = 0;
}

void StreamedVertexBuffer::takeFreshStorage(int32_t vertices) {
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertices) * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
    storageVertices = vertices;
    written = 0;
    ++freshStorages;
}

int32_t StreamedVertexBuffer::append(const GpuVertex* vertices, int32_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (written + count > storageVertices) {
        const int32_t need = std::max(frameVertices + count, lastFrameVertices);
        int32_t grown = storageVertices;
        while (grown < need && grown < kMaxCapacity) grown *= 2;
        takeFreshStorage(grown);
    }
    const GLintptr offset = GLintptr(size_t(written) * sizeof(GpuVertex));
    const GLsizeiptr bytes = GLsizeiptr(size_t(count) * sizeof(GpuVertex));
    // Nothing drawn so far reads this range, so the write need not wait.
    void* target = glMapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    bool stored = false;
    if (target) {
        std::memcpy(target, vertices, size_t(bytes));
        // False when the driver lost the mapped contents.
        stored = glUnmapBuffer(GL_ARRAY_BUFFER) == GL_TRUE;
    }
    if (!stored) glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices);
    const int32_t first = written;
    written += count;
    frameVertices += count;
    return first;
}
