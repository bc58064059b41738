// Reciprocals of 4.12 values: an exact shift-subtract division and a table
// with Newton refinement for the normalisations.
#pragma once

#include <array>
#include <cstdint>

constexpr int kReciprocalTableSize = 512;
// Entry 0 is 0x7fffffff; entry n is floor(2^24 / n).
extern const std::array<int32_t, kReciprocalTableSize> reciprocalTable;

// 2^24 / m with the sign of m; 0 gives 1, |m| > 2^24 gives 0.
int32_t fixedReciprocal(int32_t m);

// 1 / v for a 4.12 value: the table for 0..511, otherwise a division and two
// Newton steps.
int32_t tableReciprocal(int32_t v);
