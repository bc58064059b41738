#include "StreamedVertexBuffer.h"

#include <glad/gl.h>

#include <algorithm>
#include <cstring>

StreamedVertexBuffer::~StreamedVertexBuffer() { dropFences(); }

void StreamedVertexBuffer::init(int32_t initialCapacity) {
    dropFences();
    buffer = GlBuffer::generate();
    context = SDL_GL_GetCurrentContext();
    allocate(std::clamp(initialCapacity, 1, kMaxCapacity));
    wraps = 0;
    ownFrameWaits = 0;
}

void StreamedVertexBuffer::allocate(int32_t vertices) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // No data: every vertex is written before a draw reads it, and the
    // driver may leave the storage unfilled.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size_t(vertices) * sizeof(GpuVertex)), nullptr, GL_STREAM_DRAW);
    ++allocations;
    ringCapacity = vertices;
    // Draws already issued keep reading the storage they were issued with;
    // the new one is read by nothing yet.
    dropFences();
    written = {written.lap + 1, 0};
    drawnUpTo = written;
    frameTaken = 0;
}

void StreamedVertexBuffer::dropFences() {
    // A fence goes with the context it was made in.
    if (context && SDL_GL_GetCurrentContext() == context)
        for (const FrameFence& fence : fences) glDeleteSync(fence.sync);
    fences.clear();
}

void StreamedVertexBuffer::waitFor(GLsync sync) {
    if (!sync) {
        glFinish();
        return;
    }
    while (glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000) == GL_TIMEOUT_EXPIRED) {
    }
}

void StreamedVertexBuffer::waitForDrawsBefore(Position end) {
    // The stretch was written in the lap before: `end` there.
    const Position needed{end.lap - 1, end.index};
    if (!(drawnUpTo < needed)) return;
    while (!fences.empty()) {
        FrameFence fence = fences.front();
        fences.pop_front();
        // Fences complete in order: one placed after the stretch was
        // written covers it and every fence before it.
        if (fence.written < needed) {
            glDeleteSync(fence.sync);
            continue;
        }
        waitFor(fence.sync);
        glDeleteSync(fence.sync);
        drawnUpTo = fence.written;
        return;
    }
    // The stretch was written by this very frame: only a fence placed now
    // covers its draws.
    ++ownFrameWaits;
    GLsync now = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    waitFor(now);
    if (now) glDeleteSync(now);
    drawnUpTo = written;
}

int32_t StreamedVertexBuffer::append(const GpuVertex* vertices, int32_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (count > ringCapacity) {
        int32_t grown = ringCapacity;
        while (grown < count && grown < kMaxCapacity) grown *= 2;
        allocate(grown);
    }
    if (written.index + count > ringCapacity) {
        frameTaken += ringCapacity - written.index;
        written = {written.lap + 1, 0};
        ++wraps;
    }
    waitForDrawsBefore({written.lap, written.index + count});
    const GLintptr offset = GLintptr(size_t(written.index) * sizeof(GpuVertex));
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
    const int32_t first = written.index;
    written.index += count;
    frameTaken += count;
    return first;
}

void StreamedVertexBuffer::endFrame() {
    if (frameTaken > ringCapacity / 2 && ringCapacity < kMaxCapacity) {
        int64_t grown = int64_t(ringCapacity) * 2;
        while (grown < 2 * frameTaken && grown < kMaxCapacity) grown *= 2;
        allocate(int32_t(std::min<int64_t>(grown, kMaxCapacity)));
        return;
    }
    if (frameTaken > 0) fences.push_back({glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), written});
    frameTaken = 0;
    retireFences();
}

void StreamedVertexBuffer::retireFences() {
    while (!fences.empty()) {
        const FrameFence& fence = fences.front();
        const bool done = fences.size() > kMaxFences ||
                          (fence.sync && glClientWaitSync(fence.sync, 0, 0) != GL_TIMEOUT_EXPIRED);
        if (!done) return;
        if (fences.size() <= kMaxFences) drawnUpTo = fence.written;
        glDeleteSync(fence.sync);
        fences.pop_front();
    }
}
