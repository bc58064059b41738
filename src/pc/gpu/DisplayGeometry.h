// Where the frames live in the console's video memory: two 320 x 240 display
// buffers one above the other at the left edge of the 1024 x 512 memory, the
// upper one from line 16, the lower one from line 256. The frame of buffer
// index 1 is drawn into the upper buffer, that of index 0 into the lower.
#pragma once

#include <cstdint>

inline constexpr int32_t kVramWidth = 1024;
inline constexpr int32_t kVramHeight = 512;

inline constexpr int32_t kDisplayWidth = 320;
inline constexpr int32_t kDisplayHeight = 240;
inline constexpr int32_t kUpperDisplayTop = 16;
inline constexpr int32_t kLowerDisplayTop = 256;

// The first line of the display buffer a buffer index draws into.
constexpr int32_t displayTop(int32_t bufferIndex) { return bufferIndex == 1 ? kUpperDisplayTop : kLowerDisplayTop; }

static_assert(kUpperDisplayTop + kDisplayHeight <= kLowerDisplayTop && kLowerDisplayTop + kDisplayHeight <= kVramHeight);
