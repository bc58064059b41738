// The disc stand-in: maps each disc file name the game uses to a host file,
// from the layout file, and reads whole files by disc name.
#pragma once

#include <EASTL/span.h>

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

class CdFileTable {
public:
    static constexpr const char* kLayoutPath = "assets/cdlayout.json";
    using ReadCallback = std::function<void(eastl::span<const unsigned char>&&)>;

    // Adds the layout's entries to the table (the last entry of a name wins).
    void loadLayout(const std::filesystem::path& layoutPath = kLayoutPath);

    // Throws std::out_of_range naming the disc file when it is not listed.
    const std::string& hostPath(const char* discName) const;

    // Reads the whole file and hands its bytes to the callback, which may
    // itself start further reads.
    void readFile(const char* discName, const ReadCallback& callback) const;

    // The console formats the PC reads in their place: .vag sounds are WAV
    // files and .eds songs are tracker modules.
    static std::string rewriteHostPath(const std::string& path);

    const std::unordered_map<std::string, std::string>& entries() const { return files; }

private:
    std::unordered_map<std::string, std::string> files;
};
