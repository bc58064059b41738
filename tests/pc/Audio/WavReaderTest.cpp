/*
 * Tests the WAV reader on files built in memory by WavBuilder, each paired with whether it should
 * load, the format and data size it should report, and the exact lines it should write to standard
 * error. The table test writes each file into a temporary directory and reads it by its bare name
 * after switching the working directory, so the messages carry "fixture.wav" rather than a full
 * path. Two smaller tests read from memory through parse() to check the sample bytes, and check
 * the message for a file that cannot be opened.
 */
#include "AudioTestSupport.h"

#include <pc/Audio/WavReader.h>

#include <gtest/gtest.h>

namespace {

// A filler payload of the given length; the tests only ever count these bytes.
std::vector<uint8_t> silence(size_t bytes) { return std::vector<uint8_t>(bytes, 0x11); }

// Takes the file by value, so the caller's copy is untouched. With the canonical 44-byte header
// (12 RIFF, 24 fmt, 8 data header), 44 + 102 keeps 102 of 400 data bytes, 26 stops two bytes into
// the sample rate, and 6 stops inside the RIFF size.
std::vector<uint8_t> truncatedTo(std::vector<uint8_t> bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

// Only name, loads and messages matter for a failing case; the format fields are zero there.
// dataSize is the byte count actually held, after a claim larger than the file is cut down.
struct WavCase {
    const char* name;
    std::vector<uint8_t> file;
    bool loads;
    int channels;
    int sampleRate;
    int bitsPerSample;
    int dataSize;
    // Every line expected on standard error, in order.
    std::vector<std::string> messages;
};

std::vector<WavCase> wavCases() {
    // The generic line read() prints after each specific parse error, so every failing case
    // expects it second.
    const std::string header = "Error: Could not load wav header of \"fixture.wav\"";
    return {
        {"canonical stereo 16-bit", WavBuilder().format(2, 44100, 16).data(silence(400)).build(), true, 2, 44100, 16,
         400, {}},
        {"LIST chunk before the data", WavBuilder().format(1, 22050, 8).chunk("LIST", silence(26)).data(silence(9)).build(),
         true, 1, 22050, 8, 9, {}},
        {"fact chunk and an extended format chunk",
         WavBuilder().extendedFormat(1, 8000, 16).chunk("fact", silence(4)).data(silence(20)).build(), true, 1, 8000, 16,
         20, {}},
        {"odd-sized chunk padded to even", WavBuilder().chunk("junk", silence(3)).format(1, 11025, 8).data(silence(5)).build(),
         true, 1, 11025, 8, 5, {}},
        {"24-bit mono reads; the buffer rejects it later", WavBuilder().format(1, 48000, 24).data(silence(30)).build(),
         true, 1, 48000, 24, 30, {}},
        {"data cut short by the end of the file", truncatedTo(WavBuilder().format(2, 44100, 16).data(silence(400)).build(), 44 + 102),
         true, 2, 44100, 16, 100,
         {"Warning: the data chunk claims 400 bytes but \"fixture.wav\" holds only 102"}},
        {"oversized data size (2^31 and more)", WavBuilder().format(1, 8000, 16).dataWithSize(silence(64), 0xfffffff0u).build(),
         true, 1, 8000, 16, 64,
         {"Warning: the data chunk claims 4294967280 bytes but \"fixture.wav\" holds only 64"}},
        {"RIFX instead of RIFF", WavBuilder().riffTag("RIFX").format(1, 8000, 16).data(silence(4)).build(), false, 0, 0,
         0, 0, {"Error: RIFF doesn't contain 'RIFF', got 'RIFX' instead", header}},
        {"not a WAVE form", WavBuilder().waveTag("AVI ").format(1, 8000, 16).data(silence(4)).build(), false, 0, 0, 0, 0,
         {"Error: WAVE doesn't contain 'WAVE', got 'AVI ' instead", header}},
        {"ends inside the format chunk", truncatedTo(WavBuilder().format(1, 8000, 16).data(silence(4)).build(), 26), false,
         0, 0, 0, 0, {"Error: could not read sample rate", header}},
        {"ends inside the RIFF header", truncatedTo(WavBuilder().format(1, 8000, 16).build(), 6), false, 0, 0, 0, 0,
         {"Error: could not read size of file", header}},
        {"no data chunk", WavBuilder().format(1, 8000, 16).chunk("LIST", silence(8)).build(), false, 0, 0, 0, 0,
         {"Error: no data chunk found", header}},
        {"no format chunk", WavBuilder().data(silence(8)).build(), false, 0, 0, 0, 0, {"Error: no fmt chunk found", header}},
        {"format chunk too short", WavBuilder().chunk("fmt ", silence(12)).data(silence(8)).build(), false, 0, 0, 0, 0,
         {"Error: the fmt chunk holds 12 bytes, fewer than 16", header}},
    };
}

// Splits on newlines without a trailing empty piece: "a\nb\n" gives {"a", "b"}, and empty text
// gives an empty vector, matching cases that expect no messages.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

TEST(WavReader, FixtureTable) {
    TempDir dir("wav");
    for (const WavCase& c : wavCases()) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, so the name in the messages stays the same.
        const auto path = dir.file("fixture.wav");
        writeBytes(path, c.file);
        // Messages name the file as given, so read it by its bare name.
        const auto previous = std::filesystem::current_path();
        // The working directory is process-wide. It is restored before any assertion, so a failed
        // ASSERT_EQ that leaves the loop does not leave the directory changed.
        std::filesystem::current_path(dir.path());
        WavData wav;
        testing::internal::CaptureStderr();
        const bool loaded = WavReader::read("fixture.wav", wav);
        const std::string err = testing::internal::GetCapturedStderr();
        std::filesystem::current_path(previous);

        ASSERT_EQ(loaded, c.loads) << err;
        EXPECT_EQ(lines(err), c.messages);
        // For a file that fails, only the messages are compared.
        if (!c.loads) continue;
        EXPECT_EQ(wav.channels, c.channels);
        EXPECT_EQ(wav.sampleRate, uint32_t(c.sampleRate));
        EXPECT_EQ(wav.bitsPerSample, c.bitsPerSample);
        EXPECT_EQ(wav.dataSize, c.dataSize);
        // The sample buffer must hold exactly the clamped size, e.g. 100 bytes for the truncated
        // case, not the 400 the chunk claims.
        EXPECT_EQ(wav.samples.size(), size_t(c.dataSize));
    }
}

TEST(WavReader, SamplesAreTheDataChunkBytes) {
    std::vector<uint8_t> samples;
    // Distinct byte values 0, 7, ..., 217, all below 256, so a shift or a wrong chunk would show.
    for (int i = 0; i < 32; ++i) samples.push_back(uint8_t(i * 7));
    const auto file = WavBuilder().format(2, 8000, 8).chunk("LIST", silence(6)).data(samples).chunk("id3 ", silence(10)).build();
    WavData wav;
    // The LIST chunk before the data and the id3 chunk after it must both be skipped.
    ASSERT_TRUE(WavReader::parse(file, "mem.wav", wav));
    EXPECT_EQ(wav.samples, samples);
}

TEST(WavReader, MissingFileIsReportedWithItsQuotedPath) {
    WavData wav;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(WavReader::read("no/such \"file\".wav", wav));
    // The quoted path escapes its own quotes, and the expected string escapes those backslashes
    // again in C++.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Could not open \"no/such \\\"file\\\".wav\"\n");
}
