/*
 * Keeps two video memories as GL render targets, flips the frame between them, and collects the
 * frame's packet fragments into one linked list. init needs a current GL context and must run
 * before any upload, since until then the textures are 0. endFrame swaps the buffer index and
 * starts an empty list, so fragments chained afterwards belong to the next frame.
 */
#include "PsxGpu.h"

#include "GlFramebuffer.h"

PsxGpu* gpu = nullptr;

void PsxGpu::init() {
    vramWidth = 1024;
    vramHeight = 512;
    for (int i = 0; i < 2; ++i) {
        const GlFramebuffer fb = createFramebuffer(vramWidth, vramHeight, true, true);
        vramFramebuffer[i] = fb.framebuffer;
        vramTexture[i] = fb.colorTexture;
        vramDepth[i] = fb.depthTexture;
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    startTime = std::chrono::steady_clock::now();
}

void PsxGpu::endFrame() {
    bufferIndex = 1 - bufferIndex;
    // Only the links are dropped; the fragments themselves are not touched here.
    head = tail = nullptr;
}

void PsxGpu::renderFrame() { ++frameCounter; }

uint32_t PsxGpu::now() const {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startTime).count());
}

// `list` must not be null: `tail->next` is read after `tail = list`.
void PsxGpu::chain(Fragment* list) {
    if (!head) head = list;
    if (tail) tail->next = list;
    tail = list;
    while (tail->next) tail = tail->next;
}

bool PsxGpu::uploadToVram(eastl::span<const uint16_t> pixels, const VramRect& rect) {
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0) return false;
    if (rect.x + rect.width > 1024 || rect.y + rect.height > 512) return false;
    if (pixels.size() < size_t(rect.width) * size_t(rect.height)) return false;
    // A 16-bit row is only 2-byte aligned: a block 3 pixels wide has 6-byte rows, which the
    // default alignment of 4 would misread.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    // Both memories get the block, so it is there whichever buffer index is current.
    for (GLuint texture : vramTexture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                        GL_UNSIGNED_SHORT_1_5_5_5_REV, pixels.data());
    }
    return true;
}
