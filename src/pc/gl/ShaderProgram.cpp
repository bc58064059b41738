/*
 * Compiles shader files into GL shader objects and links them into programs. Sources come from the
 * include resolver behind a fixed version line; a compile failure deletes the shader and throws
 * with the driver's log, while a link failure prints the log and ends the process. linkProgram
 * deletes its shaders right after linking, so the program it returns is all the caller has to
 * release.
 */
#include "ShaderProgram.h"

#include "ShaderIncludes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

template <class GetLength, class GetLog>
std::string readInfoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so data() is writable even when the driver reports no log; resizing to
    // the C-string length drops the terminator and any unused tail.
    std::string log(size_t(std::max(length, 1)), '\0');
    getLog(object, length, nullptr, log.data());
    log.resize(std::char_traits<char>::length(log.c_str()));
    return log;
}

}  // namespace

std::string shaderSourceForCompiler(const std::filesystem::path& file) {
    return "#version 330 core\n" + resolveShaderIncludes(file).text;
}

GLuint compileShader(const std::filesystem::path& file, GLenum type) {
    if (!std::filesystem::exists(file)) throw std::runtime_error(fmt::format("Shader file {} doesn't exist", file.string()));
    const GLuint shader = glCreateShader(type);
    if (shader == 0) throw std::runtime_error(fmt::format("glCreateShader failed for {}", file.string()));
    const std::string source = shaderSourceForCompiler(file);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = readInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        std::ostringstream quoted;
        quoted << std::quoted(file.string());
        // A damaged shader leaves nothing to draw with: as fatal as a missing one.
        throw std::runtime_error(fmt::format("Failed to compile shader {}: {}", quoted.str(), log));
    }
    return shader;
}

GLuint linkProgram(const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile) {
    const GLuint vertex = compileShader(vertexFile, GL_VERTEX_SHADER);
    GLuint fragment = 0;
    if (!fragmentFile.empty()) {
        try {
            fragment = compileShader(fragmentFile, GL_FRAGMENT_SHADER);
        } catch (...) {
            // The vertex shader is already made, so it is deleted before the fragment shader's
            // exception goes on.
            glDeleteShader(vertex);
            throw;
        }
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    if (fragment) glAttachShader(program, fragment);
    glLinkProgram(program);
    // Deleting shaders still attached only marks them; they go when the program is deleted.
    glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Shaders that compile but do not link leave nothing to draw with.
        const std::string log = readInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        std::printf("Shader linking failed: %s\n", log.c_str());
        std::fflush(stdout);
        std::exit(1);
    }
    return program;
}
