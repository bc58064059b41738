// The GL vertex buffer the GPU's batches are streamed into: a ring written
// front to back, lap after lap. Batches are appended behind the ones already
// drawn, so no write waits for a draw still reading the buffer; when the ring
// is full the next batch goes to its start again, once the draws that read
// that stretch in the lap before are done. Each frame ends with a fence, and
// the wrap waits on the first fence placed after the stretch it overwrites
// was drawn: a frame's draws are never waited for within the frame itself,
// so a software GL keeps rasterizing the frame before while this one is
// batched.
//
// The ring starts at the size of a few of the busiest game frames. A frame
// that takes more than half of it would come round to its own draws, so the
// next frame starts in storage twice as large, up to kMaxCapacity; a larger
// frame still draws whole, waiting on its own draws at the wrap. New
// storage is taken only then: a software GL zeroes every new storage.
#pragma once

#include "GpuVertex.h"

#include <pc/gl/GlHandle.h>

#include <EASTL/deque.h>
#include <SDL3/SDL_video.h>

#include <cstdint>

class StreamedVertexBuffer {
public:
    // Vertices the ring holds at first: some four of the busiest game frames
    // (9k triangles), 4 MB.
    static constexpr int32_t kInitialCapacity = 1 << 17;
    // The most it grows to: 32 MB, room for two frames of 64k triangles.
    static constexpr int32_t kMaxCapacity = 1 << 20;

    StreamedVertexBuffer() = default;
    StreamedVertexBuffer(const StreamedVertexBuffer&) = delete;
    StreamedVertexBuffer& operator=(const StreamedVertexBuffer&) = delete;
    ~StreamedVertexBuffer();

    // Creates the buffer and its storage of `initialCapacity` vertices and
    // leaves it bound as the array buffer (a vertex array set up next reads
    // from it); needs the GL context current.
    void init(int32_t initialCapacity = kInitialCapacity);
    // Writes `count` vertices (at most kMaxCapacity) behind the last ones and
    // returns the index of the first, for the draw calls.
    int32_t append(const GpuVertex* vertices, int32_t count);
    // Closes the frame whose draws were all issued: fences them, and grows
    // the ring for the next frame when this one took more than half of it.
    void endFrame();

    int32_t capacity() const { return ringCapacity; }
    // How many times the buffer was given storage: once by init, and once
    // for each growth.
    int64_t storageAllocations() const { return allocations; }
    // How many times the writes went back to the start of the ring.
    int64_t laps() const { return wraps; }
    // How many wraps had to wait on draws of the frame being written (a
    // frame larger than the ring can grow to).
    int64_t waitsOnOwnFrame() const { return ownFrameWaits; }

private:
    // A point of the ring's writing: the lap and the vertex index within it.
    struct Position {
        int64_t lap = 0;
        int32_t index = 0;
        bool operator<(const Position& other) const {
            return lap != other.lap ? lap < other.lap : index < other.index;
        }
    };
    // A fence placed at the end of a frame, behind every draw issued before
    // it, and where the writing stood then.
    struct FrameFence {
        GLsync sync = nullptr;
        Position written;
    };

    void allocate(int32_t vertices);
    // Forgets the fences whose draws are done, and the oldest beyond
    // kMaxFences (a later fence covers what they did).
    void retireFences();
    // Waits until no draw still to come reads the ring before `end` of the
    // previous lap.
    void waitForDrawsBefore(Position end);
    void waitFor(GLsync sync);
    void dropFences();

    // Frames of a few vertices each would pile up fences until the next wrap.
    static constexpr size_t kMaxFences = 64;

    GlBuffer buffer;
    // The context the fences were made in.
    SDL_GLContext context = nullptr;
    int32_t ringCapacity = 0;
    Position written;
    // How much of the ring the frame being written has taken, tails skipped
    // at a wrap included.
    int64_t frameTaken = 0;
    // Every draw that read the ring before this point is done.
    Position drawnUpTo;
    eastl::deque<FrameFence> fences;
    int64_t allocations = 0;
    int64_t wraps = 0;
    int64_t ownFrameWaits = 0;
};
