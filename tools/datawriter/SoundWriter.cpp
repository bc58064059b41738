/*
 * Renders a list of tones into one mono 16-bit PCM WAV file. Each tone is sampled in turn into one
 * buffer, with its phase starting at zero and short fades at both ends. The noise generator's
 * state carries across tones. The header is then written around that buffer.
 */
#include "DataWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace datawriter {

namespace {
// A fixed generator, so the same description always gives the same file.
uint32_t nextNoise(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state;
}

// Only the fractional part of the phase is used, so any frequency wraps to one cycle. Noise
// ignores the phase and takes the generator's top 16 bits, giving -1 up to just under 1.
double waveAt(const std::string& shape, double phase, uint32_t& noise) {
    const double cycle = phase - std::floor(phase);
    if (shape == "sine") return std::sin(2 * std::numbers::pi * cycle);
    if (shape == "square") return cycle < 0.5 ? 1.0 : -1.0;
    if (shape == "triangle") return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
    if (shape == "noise") return double(nextNoise(noise) >> 16) / 32768.0 - 1.0;
    throw std::invalid_argument("sound: unknown wave shape " + shape);
}
}  // namespace

WrittenFile writeSound(const SoundDesc& sound) {
    if (sound.sampleRate <= 0) throw std::invalid_argument("sound: sample rate must be positive");
    std::vector<int16_t> samples;
    uint32_t noise = 1;
    for (const SoundDesc::Tone& tone : sound.tones) {
        const size_t count = size_t(std::max(0.0, tone.seconds) * sound.sampleRate);
        // At 44100 Hz the fade is 220 samples, shortened to half the tone for tones under 440
        // samples. A zero fade skips both ramps, so nothing divides by it.
        const size_t fade = std::min<size_t>(count / 2, size_t(sound.sampleRate / 200));  // 5 ms, against clicks
        for (size_t i = 0; i < count; ++i) {
            double gain = tone.volume;
            if (i < fade) gain *= double(i) / fade;
            // At the last sample count - i is 1, so the gain falls to 1/fade of the volume.
            if (count - i <= fade) gain *= double(count - i) / fade;
            const double value = waveAt(tone.shape, tone.frequency * double(i) / sound.sampleRate, noise) * gain;
            // Values are clamped to -1..1 before scaling, so volumes above 1 clip instead of
            // wrapping.
            samples.push_back(int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767)));
        }
    }

    ByteWriter out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.mark("riff");
    out.bytes("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the sample data.
    out.u32(36 + dataBytes);
    out.bytes("WAVE", 4);
    out.mark("format");
    out.bytes("fmt ", 4);
    out.u32(16);
    out.u16(1);  // PCM
    out.u16(1);  // mono
    out.u32(uint32_t(sound.sampleRate));
    // Byte rate and block alignment follow from one channel of 2-byte samples.
    out.u32(uint32_t(sound.sampleRate) * 2);
    out.u16(2);
    out.u16(16);
    out.mark("data");
    out.bytes("data", 4);
    out.u32(dataBytes);
    for (int16_t s : samples) out.i16(s);
    return out.finish();
}

}  // namespace datawriter
