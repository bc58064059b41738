// The decorated purple box of the menus: a beaded border band with light and
// dark edge lines, optionally over a black fill.
#pragma once

#include <cstdint>

void drawUIBox(int16_t x, int16_t y, int16_t w, int16_t h, bool filled);
