#include "SquareRoot.h"

#include "FixedPoint.h"
#include "Reciprocal.h"

#include <pc/gte/Gte.h>

int32_t fixedSqrt(int32_t a, int32_t guess) {
    if (a < 2) return 0;
    // Babylonian steps on the 4.12 square a * 4096. Quotients stay in 64 bits
    // and the guess counts by its magnitude, so a guess far too small (its
    // first quotient would not fit in 32 bits), a negative one or 0 still
    // leads to the non-negative root instead of a wrapped or negated one.
    const uint64_t n = uint64_t(a) * 4096;
    uint64_t hi = guess < 0 ? 0u - uint64_t(int64_t(guess)) : uint64_t(guess);
    if (hi == 0) hi = 1;
    uint64_t lo = n / hi;
    // Integer Newton settles within a few dozen steps from any start in
    // range; the bound only makes termination evident.
    for (int step = 0; step < 128 && (lo > hi ? lo - hi : hi - lo) > 1; ++step) {
        hi = (lo + hi) / 2;
        lo = n / hi;
    }
    return int32_t(hi);
}

int32_t sqrtGuess(int32_t a) {
    const int count = Gte::lzcs(a);
    gte.LZCS = a;
    gte.LZCR = count;
    return int32_t(1u << ((count - 9) & 31));
}

int32_t inverseSqrt(int32_t a, int32_t guess) {
    if (a <= 4096) {
        const Fixed value = Fixed::fromRaw(a), threeHalves = Fixed::fromRaw(6144);
        Fixed x = Fixed::fromRaw(guess);
        for (int step = 0; step < 3; ++step) x = (threeHalves - ((value * x) * x) / 2) * x;
        return x.raw();
    }
    return fixedReciprocal(fixedSqrt(a, fixedReciprocal(guess)));
}
