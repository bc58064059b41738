/*
 * Holds the fog and draw-distance globals and turns a near and a far distance into the GTE's
 * depth-cue constants. setFogNearFar checks and loads a new pair, reloadFogDepthCue loads the
 * stored pair again, and loadDepthCue keeps fogDqa and fogDqb equal to what the GTE was given.
 */
#include "Fog.h"

#include <pc/gte/Gte.h>

#include <algorithm>

namespace {
constexpr uint32_t kStartOverlayColor = 0x74646C;
constexpr int32_t kStartFarPlane = 16384;
// 16384 * 16384 / 4096.
constexpr int32_t kStartFarPlaneSquared = 65536;
}  // namespace

bool fogEnabled = false;
int32_t fogMode = kFogOverlay;
int32_t fogNear = 0;
int32_t fogFar = 0;
int32_t fogDqa = 0;
int32_t fogDqb = 0;
uint32_t fogColor = 0;
int32_t fogDepthOffset = 0;
int32_t fogColorBias = 0;
uint32_t fogOverlayColor = kStartOverlayColor;
int32_t farPlane = kStartFarPlane;
int32_t farPlaneSquared = kStartFarPlaneSquared;

void resetFogState() {
    fogEnabled = false;
    fogMode = kFogOverlay;
    fogNear = fogFar = 0;
    fogDqa = fogDqb = 0;
    fogColor = 0;
    fogDepthOffset = 0;
    fogColorBias = 0;
    fogOverlayColor = kStartOverlayColor;
    farPlane = kStartFarPlane;
    farPlaneSquared = kStartFarPlaneSquared;
}

namespace {
constexpr int64_t kDqaLimit = 0x7FFF;
// Beyond this, t / 160 no longer fits DQA.
constexpr int64_t kDqaInputLimit = 0x4FFFFF;
constexpr int64_t kDqaDivisor = 160;

bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
}  // namespace

bool computeFogDepthCue(int32_t near, int32_t far, int32_t& dqa, int32_t& dqb) {
    if (near <= 0 || far <= near) return false;
    const int64_t product = int64_t(near) * far;
    const int64_t span = int64_t(far) - near;
    if (!fits32(product) || !fits32(span)) return false;
    // Example: near 100, far 1100 gives product 110000 and span 1000, so t = -110 * 256 = -28160
    // and DQA = -176; b = (4505600 / 1000) * 4096 = 18452480. Each division truncates before its
    // scaling.
    const int64_t t = (-product / span) * 256;
    const int64_t scaledFar = int64_t(far) * 4096;
    if (!fits32(t) || !fits32(scaledFar)) return false;
    const int64_t b = (scaledFar / span) * 4096;
    if (!fits32(b)) return false;

    // A t beyond 0x4FFFFF either way pins DQA at -0x7FFF or 0x7FFF, so the 16-bit register load
    // never wraps.
    if (t < -kDqaInputLimit)
        dqa = int32_t(-kDqaLimit);
    else if (t > kDqaInputLimit)
        dqa = int32_t(kDqaLimit);
    else
        dqa = int32_t(t / kDqaDivisor);
    dqb = int32_t(b);
    return true;
}

namespace {
void loadDepthCue(int32_t dqa, int32_t dqb) {
    fogDqa = dqa;
    fogDqb = dqb;
    gte.DQA = int16_t(dqa);
    gte.DQB = dqb;
}
}  // namespace

void setFogNearFar(int32_t near, int32_t far) {
    int32_t dqa = 0, dqb = 0;
    if (!computeFogDepthCue(near, far, dqa, dqb)) return;
    fogNear = near;
    fogFar = far;
    loadDepthCue(dqa, dqb);
}

void reloadFogDepthCue() {
    // setFogNearFar stores only pairs with 0 < near < far, so a zero here means no pair has been
    // set since the start or the last reset.
    if (fogNear == 0 || fogFar == 0) return;
    int32_t dqa = 0, dqb = 0;
    if (computeFogDepthCue(fogNear, fogFar, dqa, dqb)) loadDepthCue(dqa, dqb);
}

uint32_t applyFogToColor(uint8_t r, uint8_t g, uint8_t b) {
    auto channel = [](uint8_t c, int shift) {
        const int64_t fog = (fogColor >> shift) & 0xFF;
        // Example: red 200, fog red 0x40 and bias 32 gives 200 + 64 - 32 = 232; a negative sum
        // clamps to 0.
        return uint32_t(std::clamp<int64_t>(c + fog - fogColorBias, 0, 255)) << shift;
    };
    return channel(r, 0) | channel(g, 8) | channel(b, 16);
}
