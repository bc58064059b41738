// How long the dream sound takes to swell in, whether the TV or bedtime
// starts it: ten seconds.
#pragma once

#include <cstdint>

inline constexpr int32_t kDreamFadeTime = 40960;
