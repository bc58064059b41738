#include "ShaderProgram.h"

#include "ShaderIncludes.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

template <class GetLength, class GetLog>
std::string readInfoLog(GLuint object, GetLength getLength, GetLog getLog) {
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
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
    if (shader == 0) {
        std::cerr << "glCreateShader failed" << std::endl;
        return 0;
    }
    const std::string source = shaderSourceForCompiler(file);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = readInfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        std::ostringstream quoted;
        quoted << std::quoted(file.string());
        std::cout << "Failed to compile shader " << quoted.str() << ": " << log << std::endl;
        return 0;
    }
    return shader;
}

GLuint linkProgram(const std::filesystem::path& vertexFile, const std::filesystem::path& fragmentFile) {
    const GLuint vertex = compileShader(vertexFile, GL_VERTEX_SHADER);
    if (vertex == 0) return 0;
    GLuint fragment = 0;
    if (!fragmentFile.empty()) {
        fragment = compileShader(fragmentFile, GL_FRAGMENT_SHADER);
        if (fragment == 0) return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    if (fragment) glAttachShader(program, fragment);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = readInfoLog(program, glGetProgramiv, glGetProgramInfoLog);
        std::cout << "Shader linking failed: " << log << std::endl;
        std::exit(1);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}
