#include "ShaderIncludes.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// Checked against the stack size before a file is pushed, so 33 nested files pass and a 34th
// throws.
constexpr int kMaxIncludeDepth = 32;

bool readText(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Returns the quoted name when the line is an include directive.
bool parseInclude(const std::string& line, std::string& name) {
    // Spaces and tabs may stand before the '#' and between it and "include", and anything may
    // follow the closing quote; a line without both quotes stays as plain text.
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0) return false;
    const size_t open = line.find('"', i + 7);
    if (open == std::string::npos) return false;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos) return false;
    name = line.substr(open + 1, close - open - 1);
    return true;
}

void expand(const std::filesystem::path& file, const std::string& content, ShaderSourceText& out,
            std::vector<std::filesystem::path>& stack) {
    if (int(stack.size()) > kMaxIncludeDepth)
        throw std::runtime_error(fmt::format("Shader include nesting too deep at {}", file.string()));
    const int sourceNumber = int(out.files.size());
    out.files.push_back(file);
    // Canonical paths are compared, so the same file reached by different relative routes still
    // counts as a cycle.
    stack.push_back(std::filesystem::weakly_canonical(file));

    out.text += fmt::format("#line 1 {}\n", sourceNumber);
    std::istringstream lines(content);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::string name;
        if (!parseInclude(line, name)) {
            out.text += line;
            out.text += '\n';
            continue;
        }
        const std::filesystem::path included = file.parent_path() / name;
        std::string includedText;
        if (!readText(included, includedText))
            throw std::runtime_error(fmt::format("Shader include {} not found (included from {}:{})", included.string(),
                                                 file.string(), lineNumber));
        const auto canonical = std::filesystem::weakly_canonical(included);
        for (const auto& open : stack)
            if (open == canonical)
                throw std::runtime_error(fmt::format("Shader include cycle: {} includes {}", file.string(), included.string()));
        expand(included, includedText, out, stack);
        out.text += fmt::format("#line {} {}\n", lineNumber + 1, sourceNumber);
    }
    stack.pop_back();
}

}  // namespace

ShaderSourceText resolveShaderIncludes(const std::filesystem::path& file) {
    std::string content;
    if (!readText(file, content)) throw std::runtime_error(fmt::format("Shader file {} can't be read", file.string()));
    ShaderSourceText out;
    std::vector<std::filesystem::path> stack;
    expand(file, content, out, stack);
    return out;
}
