// The emulated console GPU: two 1024x512 video memories as GL render targets
// and the packet list of the frame being built.
#pragma once

#include <glad/gl.h>

#include <chrono>
#include <cstdint>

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
    void endFrame();
    void renderFrame();
    // Microseconds since init.
    uint32_t now() const;

private:
    std::chrono::steady_clock::time_point startTime{};
};
