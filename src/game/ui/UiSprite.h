// The 9 x 9 icon of the screens' corners, from the UI texture.
#pragma once

#include <engine/vram/TextureInfo.h>

#include <cstdint>

void drawSprite(int16_t x, int16_t y, const TextureInfo& texture);
