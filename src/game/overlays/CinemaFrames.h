// Frames around the picture: the cutscene letterbox bars and the darkened
// edges of the first-person view.
#pragma once

#include <cstdint>

// Letterbox height of "no bars".
inline constexpr int32_t kLetterboxOff = -1;
inline constexpr int32_t kLetterboxMax = 36;

// One frame of the bars: 2 pixels taller while growing, 2 shorter while
// not, at most 36; shrinking below 0 turns them off. Off stays off.
void stepLetterbox(int32_t& height, bool growing);

// Two black bars of that height at the top and the bottom; nothing when off.
void drawLetterbox(int32_t height);

// Edges darkened subtractively: 16 pixels left and right, 14 top and bottom,
// 0x404040 at the screen edge fading to nothing inside.
void drawFirstPersonBorder();
