// The mini-game's prompt panel: the player's choice and the slide of the
// panel's moving part.
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

struct MiniGamePrompt {
    // 0 play, 1 do not play.
    int32_t choice = 0;
    // Pixels in 4.12: the offset of the sliding part of the panel.
    Fixed slide;
    // 0 slides in towards 0, 2 slides out towards -8 pixels.
    int32_t slideMode = 0;
    // The instruction music the house script starts; -1 = none.
    int32_t musicVoice = -1;
    // The music of the last prompt while it fades out, until it is stopped;
    // -1 = none.
    int32_t fadingVoice = -1;
};

// One frame of the panel's slide at 20 pixels a second: in to 0 (mode 0) or
// out to -8 pixels (mode 2); mode 1 holds it.
void updatePromptSlide(MiniGamePrompt& prompt, Fixed dt);
