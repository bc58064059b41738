/*
 * Moves the prompt's sliding part toward 0 (mode 0) or -8 pixels (mode 2) by a step scaled from
 * dt, clamped so it never passes its target.
 */
#include "MiniGamePrompt.h"

#include <EASTL/algorithm.h>

namespace {
// 20 pixels a second in 4.12, out to -8 pixels.
constexpr int32_t kPromptSlideSpeed = 5 * 16384 / 4096;
constexpr int32_t kPromptSlideOut = -32768;
}  // namespace

void updatePromptSlide(MiniGamePrompt& prompt, Fixed dt) {
    // kPromptSlideSpeed is 20, so one second (raw 4096) gives raw 81920, which is 20 pixels.
    const int32_t step = dt.raw() * kPromptSlideSpeed;
    if (prompt.slideMode == 0) {
        prompt.slide = Fixed::fromRaw(eastl::max(prompt.slide.raw() - step, 0));
    } else if (prompt.slideMode == 2) {
        prompt.slide = Fixed::fromRaw(eastl::max(prompt.slide.raw() - step, kPromptSlideOut));
    }
}
