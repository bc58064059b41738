/*
 * Eases a value toward a target by half the remaining gap, clamped to maxStep, with minStep as the
 * floor; a negative maxStep counts as zero.
 */
#include "Approach.h"

#include <algorithm>
#include <cstdlib>

void approachValue10(int32_t& value, int32_t target, int32_t maxStep, int32_t minStep) {
    if (value == target) return;
    const int64_t difference = int64_t(target) - value;
    const int64_t half = difference / 2;
    int64_t move;
    // Example: 0 toward 100 with maxStep 30 and minStep 4: half 50 moves 30; at 98, half 1 moves
    // 4, which is then cut to the 2 that remain.
    if (std::abs(half) <= minStep)
        move = difference > 0 ? minStep : -minStep;
    else
        move = std::clamp<int64_t>(half, -std::max<int64_t>(maxStep, 0), std::max<int64_t>(maxStep, 0));
    // Never past the target.
    if ((difference > 0 && move > difference) || (difference < 0 && move < difference)) move = difference;
    value = int32_t(value + move);
}

void approachValue(int32_t& value, int32_t target, int32_t maxStep) { approachValue10(value, target, maxStep, 4); }
