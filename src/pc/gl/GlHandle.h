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

// The names made by a glGen* function and deleted by its glDelete*.
using GenerateNames = void (*)(GLsizei, GLuint*);
using DeleteNames = void (*)(GLsizei, const GLuint*);
template <GenerateNames& Generate, DeleteNames& Delete>
struct GeneratedNames {
    static GLuint generate() {
        GLuint name = 0;
        Generate(1, &name);
        return name;
    }
    static void release(GLuint name) { Delete(1, &name); }
};
using TextureKind = GeneratedNames<glGenTextures, glDeleteTextures>;
using FramebufferKind = GeneratedNames<glGenFramebuffers, glDeleteFramebuffers>;
using BufferKind = GeneratedNames<glGenBuffers, glDeleteBuffers>;
using VertexArrayKind = GeneratedNames<glGenVertexArrays, glDeleteVertexArrays>;
// Programs are made by linking (pc/gl/ShaderProgram.h).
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
