#include "CdFileTable.h"

#include "JsonDocument.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

std::string CdFileTable::rewriteHostPath(const std::string& path) {
    if (path.size() < 4) return path;
    const std::string_view ending = std::string_view(path).substr(path.size() - 4);
    const char* replacement = ending == ".vag" ? ".wav" : ending == ".eds" ? ".it" : nullptr;
    if (!replacement) return path;
    std::filesystem::path p(path);
    p.replace_extension(replacement);
    return p.string();
}

void CdFileTable::loadLayout(const std::filesystem::path& layoutPath) {
    JsonDocument doc = JsonDocument::load(layoutPath);
    if (!doc.opened()) throw std::runtime_error(fmt::format("failed to open {}", layoutPath.string()));
    for (const JsonValue& entry : doc.root().child("files").arrayItems()) {
        std::string name, path;
        entry.getString("name", name);
        entry.getString("path", path);
        files[name] = rewriteHostPath(path);
    }
}

const std::string& CdFileTable::hostPath(const char* discName) const {
    auto it = files.find(discName);
    if (it == files.end())
        throw std::out_of_range(fmt::format("File {} was not registered in cdlayout.json", discName));
    return it->second;
}

void CdFileTable::readFile(const char* discName, const ReadCallback& callback) const {
    auto it = files.find(discName);
    if (it == files.end())
        throw std::runtime_error(fmt::format("File {} was not registered in cdlayout.json", discName));
    std::ifstream in(it->second, std::ios::binary);
    if (!in) throw std::runtime_error(fmt::format("Failed to open file {} -> {} ", discName, it->second));
    std::vector<unsigned char> bytes;
    try {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::exception& e) {
        // A folder opens like a file and fails only at the first read.
        throw std::runtime_error(fmt::format("Failed to read file {} -> {}: {}", discName, it->second, e.what()));
    }
    eastl::span<const unsigned char> data = bytes.empty() ? eastl::span<const unsigned char>()
                                                          : eastl::span<const unsigned char>(bytes.data(), bytes.size());
    callback(std::move(data));
}
