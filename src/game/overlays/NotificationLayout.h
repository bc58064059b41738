// Where a notice goes on the screen: centred on the ink of its lines, on the
// row of the notice box at the bottom of the screen.
#pragma once

#include "Notification.h"

#include <engine/draw2d/Font.h>

#include <EASTL/string.h>
#include <EASTL/string_view.h>

#include <cstdint>

inline constexpr int16_t kNotificationRow = 171;

// 160 minus half the span from the leftmost to the rightmost ink of the
// text's glyphs, the pen starting at 0 on every line. A text without glyphs
// (empty, or line breaks only) lands at 1160, off the screen.
int16_t centredNotificationX(const Font& font, eastl::string_view text);

// Shows the text (the notice keeps its own copy) centred on the notice row,
// waiting for a Cross of its own. The characters shown so far stay as they
// were until the caller types the new text out.
void showNotification(Notification& notification, eastl::string text, const Font& font);
