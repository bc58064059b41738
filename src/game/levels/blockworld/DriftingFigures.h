// The figures of the block world drift diagonally across the wrap-around
// world: each frame they move the same step on x and z, and a figure that
// leaves the box on one side comes back on the other.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>

#include <cstdint>

// The step of one frame: 410 units a second, truncated toward zero.
int32_t driftStep(Fixed dt);
// Below min becomes max, above max becomes min; the bounds themselves stay.
int32_t wrapAround(int32_t value, int32_t min, int32_t max);
// Moves x and z by the step and wraps each into the box; y is left alone.
void driftFigure(psyqo::Vec3& position, int32_t step, const psyqo::Vec3& boxMin, const psyqo::Vec3& boxMax);
