// Whether a projected polygon lies wholly outside the 320 x 240 screen: all
// its points left of 0, right of 319, above 0 or below 239. A polygon that
// only touches an edge counts as visible.
#pragma once

#include <pc/gpu/DisplayGeometry.h>

#include <cstdint>

inline constexpr int16_t kScreenRight = kDisplayWidth - 1;
inline constexpr int16_t kScreenBottom = kDisplayHeight - 1;

// Four corners as signed 16-bit coordinates.
bool isQuadOffScreen(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t x3, int16_t y3);
// Four packed screen positions (x low, y high).
bool isQuadOffScreen(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
// Three packed screen positions, as the GTE's SXY holds them.
bool isTriangleOutsideView(uint32_t a, uint32_t b, uint32_t c);
