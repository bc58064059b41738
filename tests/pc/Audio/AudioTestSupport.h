// Shared pieces of the audio tests: a loopback OpenAL device that renders on
// demand (deterministic, no real time involved), fixture generators for WAV,
// tracker-module and Ogg Vorbis files, and measures of rendered sound.
#pragma once

#include <pc/Audio/OpenALUtil.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A current context on an OpenAL Soft loopback device: 48 kHz stereo 16-bit.
class LoopbackDevice {
public:
    static constexpr int kRate = 48000;

    LoopbackDevice();
    ~LoopbackDevice();
    LoopbackDevice(const LoopbackDevice&) = delete;
    LoopbackDevice& operator=(const LoopbackDevice&) = delete;

    bool ok() const { return context != nullptr; }
    // Mixes the next `frames` frames (interleaved stereo).
    std::vector<int16_t> render(int frames);
    // Creates the cave reverb slot and publishes it in reverbSlotId.
    ALuint enableReverb();

private:
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint effect = 0;
    ALuint slot = 0;
    uint32_t savedReverbSlot = 0;
};

// A fresh temporary folder, removed at destruction.
class TempDir {
public:
    explicit TempDir(const std::string& name);
    ~TempDir();
    const std::filesystem::path& path() const { return dir; }
    std::filesystem::path file(const std::string& name) const { return dir / name; }

private:
    std::filesystem::path dir;
};

void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// A WAV file built chunk by chunk, so tests can add, drop or break chunks.
class WavBuilder {
public:
    WavBuilder& riffTag(const std::string& tag);
    WavBuilder& waveTag(const std::string& tag);
    // A canonical 16-byte PCM format chunk.
    WavBuilder& format(int channels, int sampleRate, int bitsPerSample);
    // Format chunk with the 2-byte extension size field (18 bytes).
    WavBuilder& extendedFormat(int channels, int sampleRate, int bitsPerSample);
    WavBuilder& chunk(const std::string& tag, std::vector<uint8_t> body);
    WavBuilder& data(std::vector<uint8_t> samples);
    // The data chunk with a size field that differs from the bytes present.
    WavBuilder& dataWithSize(std::vector<uint8_t> samples, uint32_t claimedSize);
    std::vector<uint8_t> build() const;

private:
    std::string riff = "RIFF";
    std::string wave = "WAVE";
    std::vector<uint8_t> body;
};

// Little-endian 16-bit samples of a sine tone.
std::vector<uint8_t> toneSamples16(int channels, int sampleRate, double seconds, double frequency, double amplitude);
// A canonical 16-bit PCM WAV file holding a sine tone.
std::vector<uint8_t> toneWav(int channels, int sampleRate, double seconds, double frequency, double amplitude = 0.5);

// A ProTracker module (4 channels, one 64-row pattern played at the default
// speed, about 7.7 s per pass) whose one looped sine sample sustains a note
// from the first row, so its output is never silent.
std::vector<uint8_t> sustainedToneModule();

// Ogg Vorbis of a sine tone, encoded with libvorbisenc.
std::vector<uint8_t> oggVorbisTone(int channels, int sampleRate, double seconds, double frequency);

// Root mean square of interleaved samples, frames [first, first + count).
double rms(std::span<const int16_t> samples, int channels, size_t firstFrame, size_t frameCount);
// The longest run of frames, in frames, whose 10 ms windows are all near silent.
size_t longestSilence(std::span<const int16_t> samples, int channels, int sampleRate);
