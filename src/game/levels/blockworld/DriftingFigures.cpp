/*
 * Moves each block-world figure by one shared step on x and z and wraps each axis into the box.
 */
#include "DriftingFigures.h"

namespace {
constexpr int32_t kDriftSpeed = 410;
}

// With dt 4096 the step is 410; with dt 68 it is 68 * 410 / 4096 = 6.8, truncated to 6.
int32_t driftStep(Fixed dt) { return int32_t(int64_t(dt.raw()) * kDriftSpeed / 4096); }

int32_t wrapAround(int32_t value, int32_t min, int32_t max) {
    // A value past a bound jumps to the opposite bound; the overshoot is not carried over.
    if (value < min) return max;
    if (value > max) return min;
    return value;
}

void driftFigure(psyqo::Vec3& position, int32_t step, const psyqo::Vec3& boxMin, const psyqo::Vec3& boxMax) {
    position.x = Fixed::fromRaw(wrapAround(position.x.raw() + step, boxMin.x.raw(), boxMax.x.raw()));
    position.z = Fixed::fromRaw(wrapAround(position.z.raw() + step, boxMin.z.raw(), boxMax.z.raw()));
}
