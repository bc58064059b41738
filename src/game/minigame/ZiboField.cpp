/*
 * Draws random timings and positions for the mini-game's items from the shared generator.
 */
#include "ZiboField.h"

#include <engine/core/Random.h>

namespace zibo {

Fixed nextBouncingWait(bool hiddenMode) {
    const int32_t r = int32_t(nextRandom());
    // One random value, scaled and offset as a raw fixed-point number; hidden mode uses a smaller
    // scale and offset.
    return hiddenMode ? Fixed::fromRaw(r * 9 + 4096) : Fixed::fromRaw(r * 15 + 20480);
}

Fixed nextFallingX() {
    const int32_t r = int32_t(nextRandom());
    // The respawn x is kFallingRespawnMinX plus the random value times kFallingRespawnSpan, in raw
    // units.
    return Fixed::fromInt(kFallingRespawnMinX) + Fixed::fromRaw(r * kFallingRespawnSpan);
}

}  // namespace zibo
