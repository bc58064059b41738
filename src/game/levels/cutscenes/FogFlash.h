// The flash of the scene that getting, equipping and transforming share: the
// fog's depth offset pulled deep and let back, so the scene washes into its
// fog colour and returns.
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

namespace actions {
class ActionListBuilder;
}

// How deep a pulse goes.
enum class FogFlashDepth {
    // Always the full depth.
    Full,
    // Half as deep in depth-cue fog, asked at every step of the flash.
    ByFogMode,
};

// The offset at flash value t (0..4096) between the offset the list was built
// with and the pulse's depth, to the nearest whole (halves away from zero):
// exactly `base` at t = 0.
int32_t fogFlashOffset(int32_t base, int32_t depth, Fixed t);

// The depth a pulse reaches now.
int32_t fogFlashDepth(FogFlashDepth depth);

// Appends the flash: `pulses` ramps of `rampTime` up and as long down, from
// and back to the fog offset of the moment this is called.
void addFogFlash(actions::ActionListBuilder& builder, int32_t pulses, Fixed rampTime, FogFlashDepth depth);
