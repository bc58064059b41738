// The fade of the whole screen to black: how dark it is, and where a level
// transition's fade runs to.
#pragma once

#include <cstdint>

struct ScreenFade {
    // 0 clear to 255 black; the frame draw darkens the picture by it.
    int32_t level = 0;
    // The transition fades out (towards black), else in.
    bool out = false;
    // The transition's fade has reached its end.
    bool done = false;
};
