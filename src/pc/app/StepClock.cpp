/*
 * Times the ticks of the fixed-step loop. advance smooths the frame rate and decides from the
 * pending time whether a step runs; turbo always grants one.
 */
#include "StepClock.h"

#include <cmath>

int64_t StepClock::nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

bool StepClock::advance(float dt, bool turbo) {
    if (!(dt > 0.0f)) dt = 0.0f;
    float rate = 1.0f / dt;
    // A zero interval gives an infinite rate. That counts as zero so the smoothed rate stays
    // finite.
    if (std::isinf(rate) && rate > 0) rate = 0.0f;
    framesPerSecond = std::lerp(framesPerSecond, rate, 0.1f);
    if (accumulator + dt > 10.0f * frameTime) {
        accumulator = frameTime;
    } else {
        accumulator += dt;
    }
    if (turbo) {
        accumulator = frameTime;
        return true;
    }
    return accumulator >= frameTime;
}
