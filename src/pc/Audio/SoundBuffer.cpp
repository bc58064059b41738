/*
 * Wraps one OpenAL buffer. loadFromFile reads a WAV file through WavReader, replaces the buffer
 * with a new one, maps the channel count and bit depth to an OpenAL format and uploads the
 * samples. Moving a SoundBuffer hands over the buffer name and leaves 0 behind.
 */
#include "SoundBuffer.h"

#include "WavReader.h"

#include <array>
#include <iostream>
#include <utility>

namespace {
struct FormatEntry {
    int channels;
    int bitsPerSample;
    ALenum format;
};
// Only mono or stereo at 8 or 16 bits per sample can be uploaded.
constexpr std::array<FormatEntry, 4> kFormats{{
    {1, 8, AL_FORMAT_MONO8},
    {1, 16, AL_FORMAT_MONO16},
    {2, 8, AL_FORMAT_STEREO8},
    {2, 16, AL_FORMAT_STEREO16},
}};
}  // namespace

// Any other combination returns 0. For example, 2 channels at 24 bits gives 0.
ALenum wavFormatFor(int channels, int bitsPerSample) {
    for (const FormatEntry& e : kFormats)
        if (e.channels == channels && e.bitsPerSample == bitsPerSample) return e.format;
    return 0;
}

SoundBuffer::SoundBuffer() {
    alGenBuffers(1, &buffer);
    CHECK_AL_ERROR();
}

SoundBuffer::~SoundBuffer() {
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
        CHECK_AL_ERROR();
    }
}

SoundBuffer::SoundBuffer(SoundBuffer&& other) noexcept : buffer(std::exchange(other.buffer, 0)) {}

SoundBuffer& SoundBuffer::operator=(SoundBuffer&& other) noexcept {
    if (this != &other) {
        // The target's own buffer is deleted before it takes over the other's name.
        if (buffer != 0) alDeleteBuffers(1, &buffer);
        buffer = std::exchange(other.buffer, 0);
    }
    return *this;
}

bool SoundBuffer::loadFromFile(const std::filesystem::path& file) {
    // The path is stored even when reading the file fails.
    path = file;
    WavData wav;
    if (!WavReader::read(path, wav)) {
        std::cerr << "Failed to open " << path << std::endl;
        return false;
    }
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
        CHECK_AL_ERROR();
        buffer = 0;
    }
    alGenBuffers(1, &buffer);
    if (!CHECK_AL_ERROR()) return false;

    const ALenum format = wavFormatFor(wav.channels, wav.bitsPerSample);
    // An unsupported format returns false and leaves the newly created buffer empty.
    if (format == 0) {
        std::cerr << "ERROR: unrecognised wave format: " << int(wav.channels) << " channels, "
                  << int(wav.bitsPerSample) << " bps" << std::endl;
        return false;
    }
    // The size is the sample data length in bytes, and the rate comes from the WAV header.
    alBufferData(buffer, format, wav.samples.data(), ALsizei(wav.samples.size()), ALsizei(wav.sampleRate));
    return CHECK_AL_ERROR();
}
