// Easing of an integer toward a target by half the remaining difference per
// call: the head look-at and the camera move with it.
#pragma once

#include <cstdint>

// Moves `value` toward `target` by half the difference (truncated), at most
// maxStep; a half of 4 or less moves 4. Never passes the target.
void approachValue(int32_t& value, int32_t target, int32_t maxStep);
// The same with minStep in place of 4.
void approachValue10(int32_t& value, int32_t target, int32_t maxStep, int32_t minStep);
