/*
 * Computes the clamped 4.12 fraction of a duration and feeds it to a lerp step's function each
 * frame.
 */
#include "LerpAction.h"

#include <algorithm>

Fixed lerpFraction(Fixed elapsed, Fixed duration) {
    if (duration.raw() <= 0) return Fixed::one();
    // For example, 1.5 s into a 1 s duration gives 6144, which is clamped to 4096.
    const int64_t t = int64_t(elapsed.raw()) * Fixed::kScale / duration.raw();
    return Fixed::fromRaw(int32_t(std::min<int64_t>(t, Fixed::kScale)));
}

bool LerpAction::start() {
    elapsed = {};
    if (duration == Fixed{}) {
        fn(Fixed::one());
        return true;
    }
    fn(Fixed{});
    return false;
}

void LerpAction::update(Fixed dt) {
    elapsed += dt;
    fn(lerpFraction(elapsed, duration));
}
