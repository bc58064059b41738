// OpenGL names with an owner: a texture, framebuffer, buffer, vertex array or
// program is deleted when the handle holding it goes, or takes another name.
// Handles move and never copy. A name is deleted only while the context it
// was made in is current: once that context is gone its names went with it,
// and another context's objects of the same number are not touched.
#pragma once

#include <SDL3/SDL_video.h>
#include <glad/gl.h>

#include <utility>

namespace gl {

struct TextureKind {
    static GLuint generate() {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
    static void release(GLuint name) { glDeleteTextures(1, &name); }
};
struct FramebufferKind {
    static GLuint generate() {
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        return name;
    }
    static void release(GLuint name) { glDeleteFramebuffers(1, &name); }
};
struct BufferKind {
    static GLuint generate() {
        GLuint name = 0;
        glGenBuffers(1, &name);
        return name;
    }
    static void release(GLuint name) { glDeleteBuffers(1, &name); }
};
struct VertexArrayKind {
    static GLuint generate() {
        GLuint name = 0;
        glGenVertexArrays(1, &name);
        return name;
    }
    static void release(GLuint name) { glDeleteVertexArrays(1, &name); }
};
struct ProgramKind {
    static void release(GLuint name) { glDeleteProgram(name); }
};

template <class Kind>
class Handle {
public:
    Handle() = default;
    // A new name of the kind, made in the current context.
    static Handle generate() { return Handle(Kind::generate()); }
    // Takes ownership of a name made in the current context.
    explicit Handle(GLuint name) : name(name), context(name ? SDL_GL_GetCurrentContext() : nullptr) {}
    ~Handle() { reset(); }

    Handle(Handle&& other) noexcept : name(std::exchange(other.name, 0)), context(std::exchange(other.context, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            reset();
            name = std::exchange(other.name, 0);
            context = std::exchange(other.context, nullptr);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    // Deletes the name held, if any, and holds nothing.
    void reset() {
        if (name != 0 && context != nullptr && SDL_GL_GetCurrentContext() == context) Kind::release(name);
        name = 0;
        context = nullptr;
    }

    GLuint get() const { return name; }
    operator GLuint() const { return name; }

private:
    GLuint name = 0;
    SDL_GLContext context = nullptr;
};

}  // namespace gl

using GlTexture = gl::Handle<gl::TextureKind>;
using GlFramebufferName = gl::Handle<gl::FramebufferKind>;
using GlBuffer = gl::Handle<gl::BufferKind>;
using GlVertexArray = gl::Handle<gl::VertexArrayKind>;
using GlProgram = gl::Handle<gl::ProgramKind>;
