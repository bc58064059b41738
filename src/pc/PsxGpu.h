// The emulated console GPU: two 1024x512 video memories as GL render targets
// and the packet list of the frame being built.
#pragma once

#include <glad/gl.h>

#include <EASTL/span.h>

#include <chrono>
#include <cstdint>

// A block of video memory in console pixels.
struct VramRect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

// One GPU packet: a link header followed by `count` GP0 words (count 0 is a
// link-only node, as ordering-table entries are).
struct Fragment {
    Fragment* next = nullptr;
    uint32_t count = 0;
    uint32_t* words() { return reinterpret_cast<uint32_t*>(this + 1); }
    const uint32_t* words() const { return reinterpret_cast<const uint32_t*>(this + 1); }
};

class PsxGpu {
public:
    GLuint vramFramebuffer[2] = {0, 0};
    GLuint vramTexture[2] = {0, 0};
    GLuint vramDepth[2] = {0, 0};
    int32_t vramWidth = 0;
    int32_t vramHeight = 0;
    int32_t bufferIndex = 0;
    int32_t frameCounter = 0;

    void init();
    // Appends a null-terminated list of fragments to the frame's list.
    void chain(Fragment* list);
    // Writes a block of 16-bit console pixels into both video memories; false
    // (nothing written) when the block leaves video memory or the buffer is
    // smaller than the block.
    bool uploadToVram(eastl::span<const uint16_t> pixels, const VramRect& rect);
    void endFrame();
    void renderFrame();
    // Microseconds since init.
    uint32_t now() const;

    Fragment* head = nullptr;
    Fragment* tail = nullptr;

private:
    std::chrono::steady_clock::time_point startTime{};
};

// The GPU every packet writer draws through; set by the game's preparation.
extern PsxGpu* gpu;
