// A step that flashes: the function gets a brightness 0..4096 that ramps up,
// stays on, ramps down and stays off, for a number of flashes.
#pragma once

#include "Action.h"

#include <EASTL/functional.h>

#include <utility>

class FlashAction : public Action {
public:
    enum Phase : int32_t { Off = 0, RampUp = 1, On = 2, RampDown = 3 };

    struct Params {
        int32_t numFlashes = 1;
        Fixed offTime;
        Fixed onTime;
        Fixed lerpTime;
    };

    FlashAction(eastl::function<void(Fixed)> fn, const Params& params) : fn(std::move(fn)), params(params) {}

    bool start() override;
    void update(Fixed dt) override;
    bool isFinished() const override { return finished; }
    // Flashes share the dump name of lerps.
    StringHash getName() const override { return "Lerp"; }

    Phase phase = Off;
    eastl::function<void(Fixed)> fn;
    // Completed flashes.
    int32_t count = 0;
    Params params;
    // Time in the current phase.
    Fixed elapsed;
    bool finished = false;
};
