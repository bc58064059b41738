/*
 * Linear congruential step masked to 31 bits; a draw keeps the top 12.
 */
#include "Random.h"

uint32_t randomState = kRandomSeed;

uint32_t nextRandom() {
    randomState = (randomState * 1103515245u + 12345u) & 0x7fffffffu;
    return randomState >> 19;
}
