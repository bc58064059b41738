/*
 * Drives a flash cycle as a four-phase state machine. Start resets the counters and picks the
 * first phase. Each update adds dt to the phase clock and hands fn the brightness for that moment.
 * When a phase ends, the clock is zeroed, dropping that frame's overshoot, and the cycle moves on,
 * skipping any ramp or hold whose time is zero.
 */
#include "FlashAction.h"

namespace {

// elapsed / length in 4.12, the division truncating toward zero.
Fixed ramp(Fixed elapsed, Fixed length) {
    // For example, 0.25 s into a 1 s ramp: raw 1024 times 4096 over 4096 gives 1024.
    return Fixed::fromRaw(int32_t(int64_t(elapsed.raw()) * Fixed::kScale / length.raw()));
}
}  // namespace

bool FlashAction::start() {
    phase = params.lerpTime != Fixed{} ? RampUp : Off;
    elapsed = {};
    count = 0;
    finished = false;
    fn(Fixed{});
    return false;
}

void FlashAction::update(Fixed dt) {
    elapsed += dt;
    const Fixed zero{};
    const Fixed full = Fixed::one();
    switch (phase) {
        case Off:
            if (elapsed < params.offTime) {
                fn(zero);
                return;
            }
            elapsed = zero;
            if (count >= params.numFlashes) finished = true;
            if (params.lerpTime == zero) {
                phase = On;
                fn(full);
            } else {
                phase = RampUp;
                fn(zero);
            }
            return;
        case RampUp:
            if (elapsed < params.lerpTime) {
                fn(ramp(elapsed, params.lerpTime));
                return;
            }
            elapsed = zero;
            phase = params.onTime != zero ? On : RampDown;
            fn(full);
            return;
        case On:
            if (elapsed < params.onTime) {
                fn(full);
                return;
            }
            elapsed = zero;
            if (params.lerpTime == zero) {
                phase = Off;
                fn(zero);
            } else {
                phase = RampDown;
                fn(full);
            }
            return;
        case RampDown:
            if (elapsed < params.lerpTime) {
                fn(full - ramp(elapsed, params.lerpTime));
                return;
            }
            elapsed = zero;
            // Only a completed ramp down counts a flash: with numFlashes 1, lerp 0.5 s and on 1 s,
            // finished is set after 2 s of updates.
            ++count;
            phase = params.offTime != zero ? Off : RampUp;
            if (count >= params.numFlashes) finished = true;
            fn(zero);
            return;
    }
}
