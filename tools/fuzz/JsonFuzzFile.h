// The JSON readers open their file by path: each input is written to a file
// of this process's own, which the target then hands to the reader.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

inline std::filesystem::path writeFuzzInput(const char* kind, const uint8_t* data, size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("korum_fuzz_" + std::to_string(::getpid()) + "_" + kind + ".json");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write the fuzz input file");
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}
