// Error texts of the file readers with the file's own path written as {path},
// so that expected messages read the same wherever the test files live.
#pragma once

#include <TestFiles.h>

#include <filesystem>
#include <functional>
#include <string>

inline std::string errorWithPathPlaceholder(const std::function<void()>& call, const std::filesystem::path& path) {
    std::string text = errorOf(call);
    if (text == "no error") return "";
    const std::string p = path.string();
    for (size_t at = text.find(p); at != std::string::npos; at = text.find(p, at)) text.replace(at, p.size(), "{path}");
    return text;
}
