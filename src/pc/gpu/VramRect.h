// Blocks of video memory in console pixels, and their clipping to the
// 1024 x 512 memory.
#pragma once

#include "DisplayGeometry.h"

#include <algorithm>
#include <cstdint>

struct VramRect {
    int16_t x = 0, y = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const VramRect&) const = default;
};

// Whether two blocks share a pixel.
inline bool overlaps(const VramRect& a, const VramRect& b) {
    if (a.empty() || b.empty()) return false;
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The smallest block holding both; an empty block adds nothing.
inline VramRect boundingUnion(const VramRect& a, const VramRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {int16_t(x0), int16_t(y0), int16_t(x1 - x0), int16_t(y1 - y0)};
}

// A block copied from one place of video memory to another.
struct VramCopy {
    int16_t sourceX = 0, sourceY = 0, destX = 0, destY = 0, width = 0, height = 0;

    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const VramCopy&) const = default;
};

// The part of a block that lies in video memory; a negative size is empty.
inline VramRect clipToVram(const VramRect& r) {
    if (r.empty()) return {};
    const int32_t x0 = std::max<int32_t>(r.x, 0), y0 = std::max<int32_t>(r.y, 0);
    const int32_t x1 = std::min<int32_t>(r.x + r.width, kVramWidth);
    const int32_t y1 = std::min<int32_t>(r.y + r.height, kVramHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {int16_t(x0), int16_t(y0), int16_t(x1 - x0), int16_t(y1 - y0)};
}

// The part of a copy whose source and destination both lie in video memory;
// trimming one side trims the same pixels off the other.
inline VramCopy clipToVram(const VramCopy& c) {
    if (c.empty()) return {};
    int32_t sx = c.sourceX, sy = c.sourceY, dx = c.destX, dy = c.destY, w = c.width, h = c.height;
    const int32_t skipX = std::max({0, -sx, -dx});
    const int32_t skipY = std::max({0, -sy, -dy});
    sx += skipX, dx += skipX, w -= skipX;
    sy += skipY, dy += skipY, h -= skipY;
    w = std::min({w, kVramWidth - sx, kVramWidth - dx});
    h = std::min({h, kVramHeight - sy, kVramHeight - dy});
    if (w <= 0 || h <= 0) return {};
    return {int16_t(sx), int16_t(sy), int16_t(dx), int16_t(dy), int16_t(w), int16_t(h)};
}
