// The few fixed-function switches set before a full-screen draw.
#pragma once

#include <glad/gl.h>

struct GlRenderState {
    bool depthTest = true;
    bool depthWrite = true;
    GLenum depthFunc = GL_LESS;
    bool cullFace = true;
    bool blend = false;

    void apply() const;
};
