/*
 * Loads WAV buffers on demand and keeps them by path. Before a buffer is stored, its loop flag is
 * set from a fixed list of music file names, so every later get of the same path returns that same
 * shared buffer with its flag already set.
 */
#include "SoundBufferCache.h"

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 8> kLoopingMusicFiles{
    "zibo_title.wav", "zibo_gameplay.wav", "kv_main_menu.wav", "kv_bw_music.wav",
    "kv_sw_music.wav", "kv_zibo_instr_music.wav", "kv_kalimba.wav", "kv_dream.wav",
};
}  // namespace

// Compares the end of the whole path string, so a listed name counts in any directory, e.g.
// "music/zibo_title.wav".
bool isLoopingMusicFile(const std::filesystem::path& path) {
    const std::string text = path.string();
    for (std::string_view name : kLoopingMusicFiles)
        if (std::string_view(text).ends_with(name)) return true;
    return false;
}

std::shared_ptr<SoundBuffer> SoundBufferCache::get(const std::filesystem::path& path) {
    if (auto it = buffers.find(path); it != buffers.end()) return it->second;

    auto buffer = std::make_shared<SoundBuffer>();
    if (!buffer->loadFromFile(path)) {
        std::printf("[error] %s\n", fmt::format("Failed to load sound {}\n", path.string()).c_str());
        return {};
    }
    buffer->loop = isLoopingMusicFile(path);
    buffers[path] = buffer;
    return buffer;
}
