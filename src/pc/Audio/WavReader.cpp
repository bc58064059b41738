#include "WavReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

namespace {

// Record layout of the RIFF container and its "fmt " chunk.
constexpr size_t kTagSize = 4;
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kFormatChunkMinSize = 16;
constexpr std::string_view kRiffTag = "RIFF";
constexpr std::string_view kWaveTag = "WAVE";
constexpr std::string_view kFormatTag = "fmt ";
constexpr std::string_view kDataTag = "data";

void reportWavError(const std::string& line) { std::cerr << line << std::endl; }

// Sequential little-endian reads over the file's bytes; a field that runs past
// the end is reported under its label and stops the read.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const uint8_t> bytes) : bytes(bytes) {}

    size_t position() const { return offset; }
    size_t remaining() const { return bytes.size() - offset; }
    void skip(size_t count) { offset += std::min(count, remaining()); }

    bool readBytes(const char* label, uint32_t& out) { return readNumber(label, 4, out); }
    bool readShort(const char* label, uint16_t& out) {
        uint32_t wide = 0;
        if (!readNumber(label, 2, wide)) return false;
        out = uint16_t(wide);
        return true;
    }

    // Reads `size` bytes; when `expected` is given they must match it.
    bool expectTag(const char* label, size_t size, std::string& got, const char* expected = nullptr) {
        if (remaining() < size) return missing(label);
        got.assign(reinterpret_cast<const char*>(bytes.data() + offset), size);
        offset += size;
        if (expected && got != expected) {
            reportWavError(std::string("Error: ") + label + " doesn't contain '" + expected + "', got '" + got +
                           "' instead");
            return false;
        }
        return true;
    }

private:
    bool readNumber(const char* label, size_t size, uint32_t& out) {
        if (remaining() < size) return missing(label);
        out = 0;
        for (size_t i = 0; i < size; ++i) out |= uint32_t(bytes[offset + i]) << (8 * i);
        offset += size;
        return true;
    }
    static bool missing(const char* label) {
        reportWavError(std::string("Error: could not read ") + label);
        return false;
    }

    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

struct FormatFields {
    uint16_t audioFormat = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
};

bool readFormat(ByteCursor& in, uint32_t chunkSize, FormatFields& f) {
    if (chunkSize < kFormatChunkMinSize) {
        reportWavError("Error: the fmt chunk holds " + std::to_string(chunkSize) + " bytes, fewer than " +
               std::to_string(kFormatChunkMinSize));
        return false;
    }
    const size_t start = in.position();
    if (!in.readShort("PCM", f.audioFormat) || !in.readShort("number of channels", f.channels) ||
        !in.readBytes("sample rate", f.sampleRate) ||
        !in.readBytes("(sampleRate * bitsPerSample * channels) / 8", f.byteRate) ||
        !in.readShort("block align", f.blockAlign) || !in.readShort("bits per sample", f.bitsPerSample))
        return false;
    // Extension fields (extensible formats) are not needed.
    in.skip(chunkSize - (in.position() - start));
    return true;
}

// The stored counts are single bytes; a wider value must not wrap into a
// plausible small one.
uint8_t narrow(uint16_t value) { return uint8_t(std::min<uint16_t>(value, 255)); }

}  // namespace

namespace WavReader {

bool read(const std::filesystem::path& path, WavData& out) {
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        std::cerr << "Error: Could not open " << path << std::endl;
        return false;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        std::cerr << "Error: fail state set on the file" << std::endl;
        std::cerr << "Error: Could not load wav header of " << path << std::endl;
        return false;
    }
    return parse(bytes, path, out);
}

bool parse(std::span<const uint8_t> bytes, const std::filesystem::path& name, WavData& out) {
    auto fail = [&name] {
        std::cerr << "Error: Could not load wav header of " << name << std::endl;
        return false;
    };

    ByteCursor in(bytes);
    std::string tag;
    uint32_t riffSize = 0;
    if (!in.expectTag("RIFF", kTagSize, tag, kRiffTag.data()) || !in.readBytes("size of file", riffSize) ||
        !in.expectTag("WAVE", kTagSize, tag, kWaveTag.data()))
        return fail();

    // Chunks may come in any order and other chunks (LIST, fact, ...) may sit
    // between them; each is skipped by its size, padded to an even count.
    FormatFields format;
    bool haveFormat = false;
    bool haveData = false;
    size_t dataOffset = 0;
    uint32_t dataSize = 0;
    while (!(haveFormat && haveData) && in.remaining() >= kChunkHeaderSize) {
        uint32_t chunkSize = 0;
        in.expectTag("chunk id", kTagSize, tag);
        in.readBytes("chunk size", chunkSize);
        if (tag == kFormatTag && !haveFormat) {
            if (!readFormat(in, chunkSize, format)) return fail();
            haveFormat = true;
        } else if (tag == kDataTag && !haveData) {
            haveData = true;
            dataOffset = in.position();
            dataSize = chunkSize;
            in.skip(chunkSize);
        } else {
            in.skip(chunkSize);
        }
        if (chunkSize % 2 == 1) in.skip(1);
    }
    if (!haveFormat) {
        std::cerr << "Error: no fmt chunk found" << std::endl;
        return fail();
    }
    if (!haveData) {
        std::cerr << "Error: no data chunk found" << std::endl;
        return fail();
    }

    // The size field is not trusted beyond the bytes the file really holds
    // (truncated files, and writers that leave the size unknown).
    size_t available = bytes.size() - dataOffset;
    if (dataSize > available) {
        std::cerr << "Warning: the data chunk claims " << dataSize << " bytes but " << name << " holds only "
                  << available << std::endl;
    } else {
        available = dataSize;
    }
    if (available > size_t(std::numeric_limits<int32_t>::max())) {
        std::cerr << "Error: the data chunk of " << available << " bytes is too large" << std::endl;
        return fail();
    }
    // Only whole sample frames can be uploaded.
    const size_t frameSize = size_t(format.channels) * format.bitsPerSample / 8;
    if (frameSize > 0) available -= available % frameSize;

    out.channels = narrow(format.channels);
    out.sampleRate = format.sampleRate;
    out.bitsPerSample = narrow(format.bitsPerSample);
    out.dataSize = int32_t(available);
    out.samples.assign(bytes.begin() + std::ptrdiff_t(dataOffset),
                       bytes.begin() + std::ptrdiff_t(dataOffset + available));
    return true;
}

}  // namespace WavReader
