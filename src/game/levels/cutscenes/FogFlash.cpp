#include "FogFlash.h"

#include <characters/actions/FlashAction.h>
#include <engine/view/Fog.h>
#include <game/actions/ActionListBuilder.h>

namespace {

constexpr int32_t kFullDepth = -4096;
constexpr int32_t kDepthCueDepth = -2048;

}  // namespace

int32_t fogFlashOffset(int32_t base, int32_t depth, Fixed t) {
    const int64_t v = int64_t(base) * 4096 + int64_t(t.raw()) * (int64_t(depth) - base);
    return int32_t(v >= 0 ? (v + 2048) / 4096 : (v - 2048) / 4096);
}

int32_t fogFlashDepth(FogFlashDepth depth) {
    if (depth == FogFlashDepth::ByFogMode && fogMode == kFogDepthCue) return kDepthCueDepth;
    return kFullDepth;
}

void addFogFlash(actions::ActionListBuilder& builder, int32_t pulses, Fixed rampTime, FogFlashDepth depth) {
    // Taken now: whatever a script does to the fog meanwhile, each pulse
    // comes back to the scene the cutscene began in.
    const int32_t base = fogDepthOffset;
    FlashAction::Params params;
    params.numFlashes = pulses;
    params.lerpTime = rampTime;
    builder.flash([base, depth](Fixed t) { fogDepthOffset = fogFlashOffset(base, fogFlashDepth(depth), t); }, params);
}
