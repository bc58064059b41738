// The bar behind a menu line: dark rules above and below, a darker band when
// the line is selected, and the two end caps from the UI texture.
#pragma once

#include <engine/vram/TextureInfo.h>

#include <cstdint>

void drawMenuHighlight(int16_t x, int16_t y, int16_t w, const TextureInfo& texture, bool selected);
