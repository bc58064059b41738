/*
 * Builds an offscreen framebuffer with a colour texture of the given size, RGB or RGBA, and
 * optionally a 32-bit float depth texture, both sampled with nearest filtering. The framebuffer
 * and the last texture made are left bound, and an incomplete framebuffer throws.
 */
#include "GlFramebuffer.h"

#include <stdexcept>

GlFramebuffer createFramebuffer(int width, int height, bool withAlpha, bool withDepth) {
    GlFramebuffer fb;
    fb.framebuffer = GlFramebufferName::generate();
    glBindFramebuffer(GL_FRAMEBUFFER, fb.framebuffer);

    fb.colorTexture = GlTexture::generate();
    glBindTexture(GL_TEXTURE_2D, fb.colorTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, withAlpha ? GL_RGBA8 : GL_RGB8, width, height, 0, withAlpha ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fb.colorTexture, 0);

    if (withDepth) {
        fb.depthTexture = GlTexture::generate();
        glBindTexture(GL_TEXTURE_2D, fb.depthTexture);
        // No pixel data is passed, so the texture starts uninitialized. The byte type only has to
        // be a legal pairing with the depth format.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, fb.depthTexture, 0);
    }

    // Sends fragment output 0 to the colour texture.
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &drawBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("Failed to create FBO: incomplete");
    return fb;
}
