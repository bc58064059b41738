#include "PsxGpu.h"

#include "GlFramebuffer.h"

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

void PsxGpu::endFrame() { bufferIndex = 1 - bufferIndex; }

void PsxGpu::renderFrame() { ++frameCounter; }

uint32_t PsxGpu::now() const {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startTime).count());
}
