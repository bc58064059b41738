// Square roots of 4.12 values by Babylonian iteration, their starting guess,
// and the inverse square root.
#pragma once

#include <cstdint>

// The non-negative square root of a 4.12 value, in 4.12; 0 below 2. The guess
// only sets where the iteration starts.
int32_t fixedSqrt(int32_t a, int32_t guess);

// The starting value the vector and collision code hands to fixedSqrt. Leaves
// a and its leading-sign count in the GTE's LZCS and LZCR registers.
int32_t sqrtGuess(int32_t a);

// 1 / sqrt(a) in 4.12: Newton steps from the guess up to 1.0, through the
// square root above it.
int32_t inverseSqrt(int32_t a, int32_t guess);
