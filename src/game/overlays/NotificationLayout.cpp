#include "NotificationLayout.h"

#include <cstdio>

#include <algorithm>
#include <utility>

namespace {

constexpr int32_t kScreenCentre = 160;
// The span's starting values: a text without glyphs keeps them.
constexpr int32_t kNoLeft = 1000;
constexpr int32_t kNoRight = -1000;

}  // namespace

int16_t centredNotificationX(const Font& font, eastl::string_view text) {
    int32_t left = kNoLeft;
    int32_t right = kNoRight;
    int32_t pen = 0;
    for (const char c : text) {
        if (c == '\n') {
            pen = 0;
            continue;
        }
        const Glyph& glyph = font.glyphs[static_cast<uint8_t>(c)];
        const int32_t glyphLeft = pen + glyph.xOffset;
        left = std::min(left, glyphLeft);
        right = std::max(right, glyphLeft + glyph.width);
        pen += glyph.advance;
    }
    return int16_t(kScreenCentre - (right - left) / 2);
}

void showNotification(Notification& notification, eastl::string text, const Font& font) {
    notification.x = centredNotificationX(font, text);
    notification.y = kNotificationRow;
    notification.text = std::move(text);
    notification.active = true;
    // A run driven from outside waits for the notice by this line.
    std::printf("Notice: %s\n", notification.text.c_str());
    notification.confirmed = false;
}
