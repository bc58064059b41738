// The five-line separators between parts of a panel: a light line between
// dark ones, edged in muted purple.
#pragma once

#include <cstdint>

void drawHorizontalRule(int16_t x0, int16_t x1, int16_t y);
void drawVerticalRule(int16_t x, int16_t y0, int16_t y1);
