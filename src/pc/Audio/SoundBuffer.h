// One OpenAL buffer filled from a WAV file; shared by every sound that plays it.
#pragma once

#include "OpenALUtil.h"

#include <filesystem>

class SoundBuffer {
public:
    SoundBuffer();
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;
    // Only the OpenAL name moves; the moved-from object keeps no buffer.
    SoundBuffer(SoundBuffer&& other) noexcept;
    SoundBuffer& operator=(SoundBuffer&& other) noexcept;

    bool loadFromFile(const std::filesystem::path& path);

    ALuint buffer = 0;
    std::filesystem::path path;
    bool loop = false;
};

// The OpenAL format for a channel count and sample width; 0 when OpenAL has
// none.
ALenum wavFormatFor(int channels, int bitsPerSample);
