/*
 * Builds the fixtures the audio tests feed to the game's loaders, all as in-memory byte vectors:
 * WAV files assembled chunk by chunk through WavBuilder, sine-tone PCM, a one-pattern ProTracker
 * module, and an Ogg Vorbis stream encoded with libvorbis. LoopbackDevice opens an OpenAL Soft
 * loopback device and makes its context current. It mixes only when render is called, so tests
 * advance audio time step by step. It also saves the shared reverbSlotId, which enableReverb may
 * replace, and restores it on destruction. rms and longestSilence measure the interleaved 16-bit
 * output that render returns.
 */
#include "AudioTestSupport.h"

#include <pc/Audio/SoundDevice.h>

#include "TestFiles.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace {

// Looks up an ALC extension entry point by name and casts it to the typed pointer F; the
// constructor treats a null result as the extension being absent.
template <typename F>
F alcFunction(ALCdevice* device, const char* name) {
    return reinterpret_cast<F>(alcGetProcAddress(device, name));
}

// Little-endian, low byte first: 0x1234 is written as 0x34 then 0x12, as RIFF fields and PCM
// samples require; put32 writes two such halves, low half first.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const std::string& tag) { out.insert(out.end(), tag.begin(), tag.end()); }
// High byte first, the order the module header's 16-bit fields use: 0x0020 becomes 0x00, 0x20.
void putBigEndian16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

}  // namespace

// Any failure leaves device or context null, so ok() is false; the fixtures' SetUp asserts ok()
// before render or enableReverb can touch them.
LoopbackDevice::LoopbackDevice() {
    auto openLoopback = alcFunction<LPALCLOOPBACKOPENDEVICESOFT>(nullptr, "alcLoopbackOpenDeviceSOFT");
    if (!openLoopback) return;
    device = openLoopback(nullptr);
    if (!device) return;
    // Fixes the output at interleaved stereo signed 16-bit samples at kRate with HRTF off,
    // matching the two-samples-per-frame layout render allocates; the trailing 0 ends the
    // attribute list.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, kRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    context = alcCreateContext(device, attributes);
    if (context) alcMakeContextCurrent(context);
    // Remembers the shared slot id before any test changes it through enableReverb, so the
    // destructor can put it back.
    savedReverbSlot = reverbSlotId;
}

// Effect objects are deleted while this context is still current, the slot before the effect it
// holds; only then is the context detached, destroyed and the device closed.
LoopbackDevice::~LoopbackDevice() {
    if (slot != 0) alDeleteAuxiliaryEffectSlots(1, &slot);
    if (effect != 0) alDeleteEffects(1, &effect);
    reverbSlotId = savedReverbSlot;
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
}

// Requires ok(). Each call advances the mixer by exactly frames frames: 4800 frames returns 9600
// samples, left then right for each frame.
std::vector<int16_t> LoopbackDevice::render(int frames) {
    // Looked up once, on the first call, and reused by every later call.
    static auto renderSamples = alcFunction<LPALCRENDERSAMPLESSOFT>(nullptr, "alcRenderSamplesSOFT");
    std::vector<int16_t> out(size_t(frames) * 2);
    renderSamples(device, out.data(), frames);
    return out;
}

// Needs the current context; the effect is attached to a new slot whose id replaces reverbSlotId
// until the destructor deletes both objects and restores the saved id.
ALuint LoopbackDevice::enableReverb() {
    effect = createReverbEffect(caveReverbPreset());
    alGenAuxiliaryEffectSlots(1, &slot);
    alAuxiliaryEffectSloti(slot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    reverbSlotId = slot;
    return slot;
}

TempDir::TempDir(const std::string& name) : dir(makeTempDir("audio-" + name)) {}

// The error_code overload keeps a failed removal from throwing out of the destructor; the folder
// is then simply left behind.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

// Binary mode writes the bytes untranslated and replaces any existing file; write errors are not
// reported, so a bad path only shows up later as a failed load.
void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

WavBuilder& WavBuilder::riffTag(const std::string& tag) {
    riff = tag;
    return *this;
}

WavBuilder& WavBuilder::waveTag(const std::string& tag) {
    wave = tag;
    return *this;
}

WavBuilder& WavBuilder::format(int channels, int sampleRate, int bitsPerSample) {
    std::vector<uint8_t> f;
    // Writes PCM format code 1, then channels, rate, byte rate and block align. For 2 channels,
    // 44100 Hz and 16 bits, the byte rate is 176400 and the block align is 4. The 16-byte payload
    // needs no pad byte.
    put16(f, 1);
    put16(f, uint32_t(channels));
    put32(f, uint32_t(sampleRate));
    put32(f, uint32_t(sampleRate * channels * bitsPerSample / 8));
    put16(f, uint32_t(channels * bitsPerSample / 8));
    put16(f, uint32_t(bitsPerSample));
    return chunk("fmt ", std::move(f));
}

WavBuilder& WavBuilder::extendedFormat(int channels, int sampleRate, int bitsPerSample) {
    format(channels, sampleRate, bitsPerSample);
    // Patch the chunk size to 18 and append the zero extension size.
    body[body.size() - 16 - 4] = 18;
    put16(body, 0);
    return *this;
}

// The size field holds the unpadded payload length, and an odd payload gets one zero pad byte to
// keep the next chunk word aligned: a 3-byte chunk takes 8 + 3 + 1 = 12 bytes.
WavBuilder& WavBuilder::chunk(const std::string& tag, std::vector<uint8_t> bytes) {
    putTag(body, tag);
    put32(body, uint32_t(bytes.size()));
    body.insert(body.end(), bytes.begin(), bytes.end());
    if (bytes.size() % 2 == 1) body.push_back(0);
    return *this;
}

WavBuilder& WavBuilder::data(std::vector<uint8_t> samples) { return chunk("data", std::move(samples)); }

// Writes the size as given and the samples as they are, with no pad byte, so the header can claim
// more or fewer bytes than follow.
WavBuilder& WavBuilder::dataWithSize(std::vector<uint8_t> samples, uint32_t claimedSize) {
    putTag(body, "data");
    put32(body, claimedSize);
    body.insert(body.end(), samples.begin(), samples.end());
    return *this;
}

std::vector<uint8_t> WavBuilder::build() const {
    std::vector<uint8_t> out;
    putTag(out, riff);
    // The RIFF size counts the 4-byte WAVE tag plus every chunk. A 24-byte format chunk and 100
    // data bytes (108 with their header) give 132 + 4 = 136.
    put32(out, uint32_t(body.size() + 4));
    putTag(out, wave);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> toneSamples16(int channels, int sampleRate, double seconds, double frequency, double amplitude) {
    // The frame count is truncated: 0.1 s at 44100 Hz gives 4410 frames, and 0.05 s at 22050 Hz
    // gives 1102.
    const auto frames = size_t(seconds * sampleRate);
    std::vector<uint8_t> out;
    out.reserve(frames * size_t(channels) * 2);
    for (size_t i = 0; i < frames; ++i) {
        const double v = amplitude * std::sin(2.0 * std::numbers::pi * frequency * double(i) / sampleRate);
        // An amplitude within [-1, 1] keeps the scaled value inside int16; the same sample goes to
        // every channel, and the cast to uint16 hands put16 its two's-complement bytes.
        const auto s = int16_t(std::lround(v * 32767.0));
        for (int c = 0; c < channels; ++c) put16(out, uint16_t(s));
    }
    return out;
}

std::vector<uint8_t> toneWav(int channels, int sampleRate, double seconds, double frequency, double amplitude) {
    return WavBuilder()
        .format(channels, sampleRate, 16)
        .data(toneSamples16(channels, sampleRate, seconds, frequency, amplitude))
        .build();
}

// Layout in file order: 20-byte title, 31 sample headers of 30 bytes, song length, restart byte,
// 128-entry order table, the M.K. tag, one 1024-byte pattern, then the sample data.
std::vector<uint8_t> sustainedToneModule() {
    constexpr int kSampleBytes = 64;
    constexpr int kChannels = 4;
    constexpr int kRows = 64;
    constexpr uint32_t kPeriodC = 428;
    constexpr uint32_t kPeriodE = 339;

    std::vector<uint8_t> out(20, 0);  // title
    const char title[] = "korum test";
    std::memcpy(out.data(), title, sizeof(title) - 1);
    // Only sample 1 (index 0) is used: 32 words (64 bytes) long, volume 64, looping over its whole
    // length; the other 30 are empty with a loop length of 1 word.
    for (int s = 0; s < 31; ++s) {
        std::vector<uint8_t> header(22, 0);  // name
        const bool used = s == 0;
        putBigEndian16(header, used ? kSampleBytes / 2 : 0);  // length in words
        header.push_back(0);                                 // finetune
        header.push_back(used ? 64 : 0);                     // volume
        putBigEndian16(header, 0);                           // loop start
        putBigEndian16(header, used ? kSampleBytes / 2 : 1); // loop length in words
        out.insert(out.end(), header.begin(), header.end());
    }
    out.push_back(1);    // song length in orders
    out.push_back(127);  // restart position
    // Every order entry is zero, so the song plays pattern 0, the only pattern stored after the
    // tag.
    std::vector<uint8_t> orders(128, 0);
    out.insert(out.end(), orders.begin(), orders.end());
    putTag(out, "M.K.");

    std::vector<uint8_t> pattern(size_t(kRows) * kChannels * 4, 0);
    // Packs a cell: the sample's high nibble with period bits 8–11, then the period's low byte,
    // then the sample's low nibble shifted up with effect 0, then parameter 0. Sample 1 at period
    // 428 (0x1AC) gives 0x01, 0xAC, 0x10, 0x00.
    auto note = [&pattern](int row, int channel, int sample, uint32_t period) {
        uint8_t* cell = &pattern[size_t(row * kChannels + channel) * 4];
        cell[0] = uint8_t((sample & 0xf0) | (period >> 8));
        cell[1] = uint8_t(period & 0xff);
        cell[2] = uint8_t((sample & 0x0f) << 4);
        cell[3] = 0;
    };
    note(0, 0, 1, kPeriodC);
    note(0, 1, 1, kPeriodE);
    note(32, 0, 1, kPeriodE);
    out.insert(out.end(), pattern.begin(), pattern.end());

    // One sine cycle across the 64 bytes, peaking at 100 in signed 8-bit, so each pass of the loop
    // repeats a whole cycle.
    for (int i = 0; i < kSampleBytes; ++i)
        out.push_back(uint8_t(int8_t(std::lround(100.0 * std::sin(2.0 * std::numbers::pi * i / kSampleBytes)))));
    return out;
}

std::vector<uint8_t> oggVorbisTone(int channels, int sampleRate, double seconds, double frequency) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.3f) != 0)
        throw std::runtime_error("vorbis encoder set-up failed");
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    std::vector<uint8_t> out;
    auto writePage = [&out](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    // The three Vorbis header packets are flushed onto pages of their own before any audio page is
    // written.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComment);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) writePage(page);

    // Audio goes in at most 1024 frames per pass: 2 s at 44100 Hz is 88200 frames, fed as 86 full
    // chunks and one of 136.
    const auto frames = long(seconds * sampleRate);
    constexpr long kChunk = 1024;
    bool done = false;
    for (long start = 0; !done;) {
        const long count = std::min(kChunk, frames - start);
        // Once every frame is written, a zero-length write marks the end of input, so the encoder
        // finishes its last blocks and emits the end-of-stream page that stops the loop.
        if (count <= 0) {
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, int(count));
            for (long i = 0; i < count; ++i) {
                const double t = double(start + i) / sampleRate;
                // Each channel's frequency is raised by a quarter per channel index (330 Hz, then
                // 412.5 Hz) at half amplitude, so the channels differ.
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = float(0.5 * std::sin(2.0 * std::numbers::pi * frequency * (1.0 + 0.25 * c) * t));
            }
            vorbis_analysis_wrote(&dsp, int(count));
            start += count;
        }
        // Drains each finished block through analysis and bitrate management into packets and
        // writes every full page; done is set once the page carrying the end-of-stream flag is
        // written.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    writePage(page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

double rms(std::span<const int16_t> samples, int channels, size_t firstFrame, size_t frameCount) {
    double sum = 0.0;
    size_t n = 0;
    // Frames past the end of samples are skipped, so a range running off the end averages only
    // what exists, and an empty range returns 0. A constant ±1000 signal gives 1000.
    for (size_t f = firstFrame; f < firstFrame + frameCount && (f + 1) * size_t(channels) <= samples.size(); ++f)
        for (int c = 0; c < channels; ++c) {
            const double v = samples[f * size_t(channels) + size_t(c)];
            sum += v * v;
            ++n;
        }
    return n == 0 ? 0.0 : std::sqrt(sum / double(n));
}

size_t longestSilence(std::span<const int16_t> samples, int channels, int sampleRate) {
    // Uses 10 ms windows, 480 frames at 48 kHz; only whole windows are measured, so a trailing
    // partial window is ignored.
    const size_t window = size_t(sampleRate) / 100;
    const size_t frames = samples.size() / size_t(channels);
    size_t longest = 0, run = 0;
    for (size_t f = 0; f + window <= frames; f += window) {
        // A window is silent when its RMS is under 30; a loud window resets the run. The result is
        // the longest stretch of consecutive quiet windows, so it is always a multiple of window.
        if (rms(samples, channels, f, window) < 30.0) {
            run += window;
            longest = std::max(longest, run);
        } else {
            run = 0;
        }
    }
    return longest;
}
