// Building GL programs from shader files on disk.
#pragma once

#include <glad/gl.h>

#include <filesystem>
#include <string>

// Text handed to the GL compiler: the version line, then the file with its
// includes resolved.
std::string shaderSourceForCompiler(const std::filesystem::path& file);

// 0 on a creation or compile failure (reported on standard output); throws
// when the file does not exist.
GLuint compileShader(const std::filesystem::path& file, GLenum type);

// 0 when a shader failed; a link failure ends the process with status 1. An
// empty fragment path gives a vertex-only program.
GLuint linkProgram(const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile);
