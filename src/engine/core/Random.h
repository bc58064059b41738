// The game's one random generator. Every user (wandering NPCs, particles,
// scripts, the mini-game) steps the same state inline, and it is never
// reseeded, so every run draws the same sequence.
#pragma once

#include <cstdint>

inline constexpr uint32_t kRandomSeed = 424382499u;

// The generator's state, 31 bits.
extern uint32_t randomState;

// Steps the state and returns a draw of 0..4095: a fraction of 4096.
uint32_t nextRandom();
