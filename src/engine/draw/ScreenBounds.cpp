/*
 * Rejects a polygon only when its coordinate extremes put every point beyond the same screen edge;
 * packed positions are unpacked with xOf and yOf first.
 */
#include "ScreenBounds.h"

#include <engine/packets/GpuPrimitives.h>

#include <algorithm>
#include <initializer_list>

namespace {
bool outside(std::initializer_list<int16_t> xs, std::initializer_list<int16_t> ys) {
    // Points off different edges, e.g. x = -5 for one and y = 250 for another, keep the polygon.
    return std::max(xs) < 0 || std::min(xs) > kScreenRight || std::max(ys) < 0 || std::min(ys) > kScreenBottom;
}
}  // namespace

bool isQuadOffScreen(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3) {
    return outside({x0, x1, x2, x3}, {y0, y1, y2, y3});
}

bool isQuadOffScreen(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    using namespace gpuprim;
    return isQuadOffScreen(xOf(a), yOf(a), xOf(b), yOf(b), xOf(c), yOf(c), xOf(d), yOf(d));
}

bool isTriangleOutsideView(uint32_t a, uint32_t b, uint32_t c) {
    using namespace gpuprim;
    return outside({xOf(a), xOf(b), xOf(c)}, {yOf(a), yOf(b), yOf(c)});
}
