// Resolves #include "file" lines of GLSL sources. Each include is looked up
// in the folder of the file that names it, and the text is marked with
// #line directives GLSL 3.30 accepts (line and source number, no file name).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct ShaderSourceText {
    std::string text;
    // Index = the source number in the #line directives, so a compile log's
    // "0(12)" can be traced back to a file.
    std::vector<std::filesystem::path> files;
};

// Throws std::runtime_error naming the missing file (and the file and line
// that included it), or an include cycle.
ShaderSourceText resolveShaderIncludes(const std::filesystem::path& file);
