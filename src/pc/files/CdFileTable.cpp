#include "CdFileTable.h"

#include "JsonDocument.h"

#include <fmt/format.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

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
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(it->second.c_str(), "rb"), std::fclose);
    struct stat status {};
    // A folder opens like a file but holds no bytes to read: it is as
    // missing as a file that is not there.
    if (!file || fstat(fileno(file.get()), &status) != 0 || !S_ISREG(status.st_mode))
        throw std::runtime_error(fmt::format("Failed to open file {} -> {} ", discName, it->second));
    // Sized first and read in one call into storage that is not filled
    // beforehand: the loader reads every file of a level this way.
    const size_t size = size_t(status.st_size);
    std::unique_ptr<unsigned char[]> bytes(size ? new unsigned char[size] : nullptr);
    if (size && std::fread(bytes.get(), 1, size, file.get()) != size)
        throw std::runtime_error(fmt::format("Failed to read file {} -> {}", discName, it->second));
    eastl::span<const unsigned char> data = size ? eastl::span<const unsigned char>(bytes.get(), size)
                                                 : eastl::span<const unsigned char>();
    callback(std::move(data));
}
