// A step that hands a function the fraction t (0..4096) of its duration that
// has passed, every frame, ending on exactly 4096.
#pragma once

#include "Action.h"

#include <EASTL/functional.h>

#include <utility>

class LerpAction : public Action {
public:
    LerpAction(eastl::function<void(Fixed)> fn, Fixed duration) : fn(std::move(fn)), duration(duration) {}

    bool start() override;
    void update(Fixed dt) override;
    bool isFinished() const override { return elapsed >= duration; }
    StringHash getName() const override { return "Lerp"; }

    eastl::function<void(Fixed)> fn;
    Fixed elapsed;
    Fixed duration;
};

// elapsed / duration in 4.12 (64-bit product, truncated toward zero), at
// most 4096; a duration of 0 or less counts as over.
Fixed lerpFraction(Fixed elapsed, Fixed duration);
