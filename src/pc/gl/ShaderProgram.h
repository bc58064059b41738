// Building GL programs from shader files on disk.
#pragma once

#include <glad/gl.h>

#include <filesystem>
#include <string>

// Text handed to the GL compiler: the version line, then the file with its
// includes resolved.
std::string shaderSourceForCompiler(const std::filesystem::path& file);

// Throws when the file does not exist, or with the file's name and the
// compiler's log when it does not compile.
GLuint compileShader(const std::filesystem::path& file, GLenum type);

// Throws as compileShader does. Shaders that do not link end the process with
// status 1 after "Shader linking failed: " and the linker's log on standard
// output. An empty fragment path gives a vertex-only program.
GLuint linkProgram(const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile);
