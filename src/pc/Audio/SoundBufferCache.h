// Loaded WAV buffers by path: each file is read once and shared afterwards.
#pragma once

#include "SoundBuffer.h"

#include <filesystem>
#include <memory>
#include <unordered_map>

class SoundBufferCache {
public:
    // Loads the file on first use; empty when it does not load (nothing is
    // kept then, so the next request tries the file again).
    std::shared_ptr<SoundBuffer> get(const std::filesystem::path& path);
    // The loaded buffer of the path, or null; never loads.
    const SoundBuffer* find(const std::filesystem::path& path) const {
        auto it = buffers.find(path);
        return it == buffers.end() ? nullptr : it->second.get();
    }
    // Drops the cache's hold on one file.
    void release(const std::filesystem::path& path) { buffers.erase(path); }
    void clear() { buffers.clear(); }
    size_t size() const { return buffers.size(); }

private:
    struct PathHash {
        size_t operator()(const std::filesystem::path& p) const { return std::filesystem::hash_value(p); }
    };
    std::unordered_map<std::filesystem::path, std::shared_ptr<SoundBuffer>, PathHash> buffers;
};

// True for the WAV-encoded music pieces, which play looped.
bool isLoopingMusicFile(const std::filesystem::path& path);
