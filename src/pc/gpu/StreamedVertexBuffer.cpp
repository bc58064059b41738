#include "StreamedVertexBuffer.h"

#include <glad/gl.h>

#include <cstring>

void StreamedVertexBuffer::init() {
    buffer = GlBuffer::generate();
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(kCapacity) * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
    ++allocations;
    wraps = 0;
    written = 0;
}

int32_t StreamedVertexBuffer::append(const GpuVertex* vertices, int32_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Back at the start of the ring, the draws of the lap before may still
    // read it: wait for them (they are frames old by then, so the wait is
    // short). Behind the write position nothing drawn since reads, so no
    // write waits for a draw.
    if (written + count > kCapacity) {
        GLsync lapDrawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        if (lapDrawn) {
            while (glClientWaitSync(lapDrawn, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
            }
            glDeleteSync(lapDrawn);
        } else {
            glFinish();
        }
        written = 0;
        ++wraps;
    }
    const GLintptr offset = GLintptr(size_t(written) * sizeof(GpuVertex));
    const GLsizeiptr bytes = GLsizeiptr(size_t(count) * sizeof(GpuVertex));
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
    return first;
}
