// The fixed-step timing of the main loop: how much game time is pending, and
// whether a tick runs a step. A stall of more than ten steps is forgotten, and
// at most one step runs per tick, so a slow machine runs the game slower
// instead of in bursts.
#pragma once

#include <chrono>
#include <cstdint>

struct StepClock {
    // Ticks are timed on a steady clock: the wall clock can be set back, and
    // a negative interval would hold every step back until it caught up.
    using Clock = std::chrono::steady_clock;
    static int64_t nowNanoseconds();

    float frameTime = 1.0f / 60.0f;
    float accumulator = 0.0f;
    float framesPerSecond = 0.0f;

    // Starts with one step pending so the first tick runs at once.
    void start() { accumulator = frameTime; }

    // Adds one tick's elapsed seconds; returns whether a step runs now. The
    // caller consumes the step with consumeStep once it ran. An interval
    // below zero counts as zero.
    bool advance(float dt, bool turbo);
    void consumeStep() { accumulator -= frameTime; }
};
