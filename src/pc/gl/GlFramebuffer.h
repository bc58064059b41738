// An off-screen render target: a framebuffer with a colour texture and an
// optional depth texture. The caller owns the names.
#pragma once

#include <glad/gl.h>

struct GlFramebuffer {
    GLuint framebuffer = 0;
    GLuint colorTexture = 0;
    GLuint depthTexture = 0;
};

// Throws "Failed to create FBO: incomplete" when the target is not complete.
GlFramebuffer createFramebuffer(int width, int height, bool withAlpha, bool withDepth);
