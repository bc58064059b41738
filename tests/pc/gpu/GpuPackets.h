// Building GP0 packets in tests: word helpers and a small arena of fragments.
#pragma once

#include <pc/gpu/Fragment.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

namespace gputest {

// 0xBBGGRR, red in the low byte.
constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
// A vertex or size word: x (width) low, y (height) high.
constexpr uint32_t xy(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }
// A texture-coordinate word with the colour-table id or page word on top.
constexpr uint32_t uv(int u, int v, uint16_t high = 0) {
    return (uint32_t(high) << 16) | (uint32_t(v & 0xFF) << 8) | uint32_t(u & 0xFF);
}
// A 15-bit console pixel with its mask / semi-transparency bit.
constexpr uint16_t px(int r, int g, int b, int mask = 0) {
    return uint16_t(r | (g << 5) | (b << 10) | (mask << 15));
}
// Full red as a command's colour, and as it lands in video memory.
constexpr uint32_t kRed = rgb(0xF8, 0, 0);
constexpr uint16_t kRed5 = px(31, 0, 0);
// A colour-table id for a table at (x, y); x a multiple of 16.
constexpr uint16_t clut(int x, int y) { return uint16_t((y << 6) | (x / 16)); }
// A texture-page word: page (x / 64, y / 256), colour depth 0 (4-bit), 1
// (8-bit) or 2 (15-bit), semi-transparency mode.
constexpr uint16_t page(int x, int y, int depth, int semiMode = 0) {
    return uint16_t((x / 64) | ((y / 256) << 4) | (semiMode << 5) | (depth << 7));
}
constexpr uint32_t drawMode(uint16_t mode) { return 0xE1000000u | mode; }

// Draw area and offset as one E3 packet of three words.
inline std::vector<uint32_t> environment(int left, int top, int right, int bottom, int offsetX, int offsetY) {
    return {0xE3000000u | (uint32_t(top) << 10) | uint32_t(left), 0xE4000000u | (uint32_t(bottom) << 10) | uint32_t(right),
            0xE5000000u | (uint32_t(offsetY) << 11) | uint32_t(offsetX)};
}
// The whole of video memory as draw area, no offset.
inline std::vector<uint32_t> wholeVram() { return environment(0, 0, 1023, 511, 0, 0); }

// Fragments with stable addresses, laid out as an arena would (16-byte
// header, words behind it).
class PacketArena {
public:
    Fragment* add(const std::vector<uint32_t>& words) {
        std::vector<uint64_t>& block = blocks.emplace_back(2 + (words.size() + 1) / 2, 0);
        auto* f = reinterpret_cast<Fragment*>(block.data());
        f->next = nullptr;
        f->count = uint32_t(words.size());
        for (size_t i = 0; i < words.size(); ++i) f->words()[i] = words[i];
        return f;
    }
    Fragment* linkOnly() { return add({}); }

private:
    std::deque<std::vector<uint64_t>> blocks;
};

}  // namespace gputest
