// The thin frame border of the screens' panels: six corner pieces and four
// edges tiled from the UI texture, nothing inside.
#pragma once

#include <engine/vram/TextureInfo.h>

#include <cstdint>

// Needs w and h of at least 12: the edges are w - 12 and h - 12 long.
void drawTexturedRect(int16_t x, int16_t y, int16_t w, int16_t h, const TextureInfo& texture);
