#include "LerpAction.h"

#include <algorithm>

namespace {
constexpr int32_t kOne = 4096;
}

Fixed lerpFraction(Fixed elapsed, Fixed duration) {
    if (duration.raw() <= 0) return Fixed::one();
    const int64_t t = int64_t(elapsed.raw()) * kOne / duration.raw();
    return Fixed::fromRaw(int32_t(std::min<int64_t>(t, kOne)));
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
