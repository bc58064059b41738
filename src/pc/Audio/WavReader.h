// Reads the PCM WAV files that sound effects and the WAV-encoded music
// pieces are stored in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

struct WavData {
    std::vector<uint8_t> samples;
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
    uint8_t bitsPerSample = 0;
    int32_t dataSize = 0;
};

namespace WavReader {

// Every failure is reported on standard error, naming the file.
bool read(const std::filesystem::path& path, WavData& out);

// The same for a file already in memory; `name` is only used in messages.
bool parse(std::span<const uint8_t> bytes, const std::filesystem::path& name, WavData& out);

}  // namespace WavReader
