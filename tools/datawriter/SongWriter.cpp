// Songs are written as four-channel tracker modules ("M.K." layout), which
// the tracker player opens like any other module.
#include "DataWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string_view>

namespace datawriter {

namespace {
// The M.K. layout fixes these: four channels, 64 rows per pattern and 31 sample slots in the
// header.
constexpr int kChannels = 4;
constexpr int kRows = 64;
constexpr int kSampleSlots = 31;

// Periods of octave 1 (C to B); each octave up halves them.
constexpr int kOctaveOnePeriods[12] = {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453};
// Two-character note names are matched against a note's first two characters; the third character
// is the octave digit.
constexpr std::string_view kNoteNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-", "F#", "G-", "G#", "A-", "A#", "B-"};

// An empty note or --- means no note and gives period 0. Example: A-2 matches index 9 and gives
// 480 >> 1 = 240.
int periodOf(const std::string& note) {
    if (note.empty() || note == "---") return 0;
    if (note.size() != 3) throw std::invalid_argument("song: bad note " + note);
    const int octave = note[2] - '0';
    if (octave < 1 || octave > 3) throw std::invalid_argument("song: octave 1-3 only: " + note);
    for (int i = 0; i < 12; ++i)
        if (note.compare(0, 2, kNoteNames[i]) == 0) return kOctaveOnePeriods[i] >> (octave - 1);
    throw std::invalid_argument("song: bad note " + note);
}

void bigEndian16(ByteWriter& out, uint16_t v) {
    out.u8(uint8_t(v >> 8));
    out.u8(uint8_t(v));
}

void fixedText(ByteWriter& out, const std::string& text, size_t size) {
    for (size_t i = 0; i < size; ++i) out.u8(i < text.size() ? uint8_t(text[i]) : 0);
}

std::vector<int8_t> sampleData(const SongSampleDesc& s) {
    // Lengths are stored as 16-bit word counts, so sample lengths must be even and at least 2.
    if (s.length < 2 || s.length % 2 != 0) throw std::invalid_argument("song: sample length must be even");
    std::vector<int8_t> data(size_t(s.length));
    // The noise state restarts at 7 for every sample, so equal descriptions give equal data.
    uint32_t noise = 7;
    for (int i = 0; i < s.length; ++i) {
        const double t = double(i) / s.length;
        double v;
        // Each wave covers exactly one cycle over the sample, since t runs from 0 toward 1. Noise
        // keeps the generator's top byte, giving values from -1 to 127/128.
        if (s.wave == "square") v = t < 0.5 ? 1 : -1;
        else if (s.wave == "sine") v = std::sin(2 * std::numbers::pi * t);
        else if (s.wave == "saw") v = 2 * t - 1;
        else if (s.wave == "triangle") v = t < 0.5 ? 4 * t - 1 : 3 - 4 * t;
        else if (s.wave == "noise") v = double((noise = noise * 1664525u + 1013904223u) >> 24) / 128.0 - 1;
        else throw std::invalid_argument("song: unknown wave " + s.wave);
        // Scaling by 100 keeps every value within int8 range.
        data[size_t(i)] = int8_t(std::lround(v * 100));
    }
    return data;
}
}  // namespace

WrittenFile writeSong(const SongDesc& song) {
    if (song.samples.size() > kSampleSlots) throw std::invalid_argument("song: at most 31 samples");
    if (song.order.empty() || song.order.size() > 128) throw std::invalid_argument("song: 1-128 order entries");
    for (int pattern : song.order)
        if (pattern < 0 || size_t(pattern) >= song.patterns.size())
            throw std::invalid_argument("song: order names a missing pattern");

    ByteWriter out;
    out.mark("header");
    fixedText(out, song.title, 20);
    std::vector<std::vector<int8_t>> data;
    // Each header slot is 30 bytes. Unused slots have a loop length of 1 word and zeros everywhere
    // else.
    for (int i = 0; i < kSampleSlots; ++i) {
        if (size_t(i) >= song.samples.size()) {
            fixedText(out, "", 22);
            bigEndian16(out, 0);
            out.u8(0);
            out.u8(0);
            bigEndian16(out, 0);
            bigEndian16(out, 1);
            continue;
        }
        const SongSampleDesc& s = song.samples[size_t(i)];
        // Sample data is built here in slot order and appended after the patterns.
        data.push_back(sampleData(s));
        fixedText(out, s.name, 22);
        bigEndian16(out, uint16_t(s.length / 2));  // lengths in 16-bit words
        out.u8(0);
        // Volume is clamped to 0..64 before being narrowed to a byte.
        out.u8(uint8_t(std::clamp(s.volume, 0, 64)));
        bigEndian16(out, 0);                        // loop from the start...
        bigEndian16(out, uint16_t(s.length / 2));  // ...over the whole cycle
    }
    // Next come the order count, then 127, then all 128 order slots, padded with pattern 0.
    out.u8(uint8_t(song.order.size()));
    out.u8(127);
    for (int i = 0; i < 128; ++i) out.u8(size_t(i) < song.order.size() ? uint8_t(song.order[size_t(i)]) : 0);
    out.bytes("M.K.", 4);

    out.mark("patterns");
    // Every pattern is written, whether the order names it or not. Each one is 64 rows x 4
    // channels x 4 bytes = 1024 bytes.
    for (const SongPatternDesc& pattern : song.patterns) {
        for (int row = 0; row < kRows; ++row) {
            auto it = pattern.rows.find(row);
            for (int channel = 0; channel < kChannels; ++channel) {
                SongNoteDesc note;
                // Rows absent from the map write a default SongNoteDesc for each channel.
                if (it != pattern.rows.end()) note = it->second[size_t(channel)];
                const int period = periodOf(note.note);
                // The sample number is split across two nibbles and the 12-bit period across the
                // first two bytes. Period 240 (0x0F0) with sample 17 gives 0x10 and 0xF0, then 0x1
                // in the third byte's high nibble.
                out.u8(uint8_t((note.sample & 0xF0) | (period >> 8)));
                out.u8(uint8_t(period));
                out.u8(uint8_t((note.sample & 0x0F) << 4 | (note.effect & 0x0F)));
                out.u8(uint8_t(note.effectParam));
            }
        }
    }
    out.mark("samples");
    for (const auto& d : data) out.bytes(d.data(), d.size());
    return out.finish();
}

}  // namespace datawriter
