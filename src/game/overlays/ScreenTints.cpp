/*
 * Chains full-screen blends in additive or subtractive mode. A tint with black colour bits chains
 * nothing, while the fade and the flash always chain, taking their grey from the level's low byte.
 */
#include "ScreenTints.h"

#include <game/render/ScreenPackets.h>

void drawScreenTint(uint32_t colour, bool additive) {
    if ((colour & gpuprim::kColourMask) == 0) return;
    screen::chainFullScreenBlend(additive ? screen::kDrawModeAdditive : screen::kDrawModeSubtractive, colour);
}

void drawScreenFade(int32_t screenFade) {
    screen::chainFullScreenBlend(screen::kDrawModeSubtractive, screen::grey(uint8_t(screenFade)));
}

void drawFlash(int32_t flashLevel) {
    screen::chainFullScreenBlend(screen::kDrawModeAdditive, screen::grey(uint8_t(flashLevel)));
}
