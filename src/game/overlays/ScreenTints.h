// Full-screen colour effects over the 3D scene: the level's tints, the
// screen fade and the white flash, each four quarter-screen semi-transparent
// rectangles in one blending mode.
#pragma once

#include <cstdint>

// Nothing when the colour's low 24 bits are 0; otherwise the colour added to
// (additive) or subtracted from the picture.
void drawScreenTint(uint32_t colour, bool additive);

// The fade: grey of the fade level's low byte subtracted (255 is black).
void drawScreenFade(int32_t screenFade);

// The flash: grey of the flash level's low byte added.
void drawFlash(int32_t flashLevel);
