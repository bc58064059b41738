// The state of one streamed Ogg Vorbis file, and the file callbacks the
// decoder reads it through.
#pragma once

#include "OpenALUtil.h"

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

struct MusicStream {
    static constexpr int kBufferCount = 4;

    ALuint buffers[kBufferCount] = {};
    std::filesystem::path path;
    std::ifstream file;
    uint8_t channels = 0;
    int32_t sampleRate = 0;
    uint8_t bitsPerSample = 0;
    int32_t fileSize = 0;
    ALuint source = 0;
    int32_t readPosition = 0;
    ALenum format = 0;
    OggVorbis_File decoder{};
    bool decoderOpen = false;
    int section = 0;
    int32_t totalTime = 0;
    ALuint lastBuffer = 0;

    // The callbacks take the MusicStream as their data pointer.
    static size_t read(void* destination, size_t elementSize, size_t elementCount, void* stream);
    static int seek(void* stream, ogg_int64_t offset, int whence);
    static long tell(void* stream);
    static ov_callbacks callbacks();
};
