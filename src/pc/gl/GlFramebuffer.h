// An off-screen render target: a framebuffer with a colour texture and an
// optional depth texture, all three released with it.
#pragma once

#include "GlHandle.h"

struct GlFramebuffer {
    GlFramebufferName framebuffer;
    GlTexture colorTexture;
    GlTexture depthTexture;
};

// Throws "Failed to create FBO: incomplete" when the target is not complete.
GlFramebuffer createFramebuffer(int width, int height, bool withAlpha, bool withDepth);
