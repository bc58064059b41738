// A step that waits a time in seconds.
#pragma once

#include "Action.h"

class DelayAction : public Action {
public:
    explicit DelayAction(Fixed duration) : duration(duration) {}

    // Resets the clock so that a replayed list waits afresh; a duration of zero or less ends the
    // step at start, costing no frame.
    bool start() override {
        elapsed = {};
        return duration <= Fixed{};
    }
    void update(Fixed dt) override { elapsed += dt; }
    bool isFinished() const override { return elapsed >= duration; }
    StringHash getName() const override { return "Delay"; }

    Fixed elapsed;
    Fixed duration;
};
