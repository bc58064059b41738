// A step that waits while a condition holds; the condition gets the frame's
// dt (0 when it is asked at start).
#pragma once

#include "Action.h"

#include <EASTL/functional.h>

#include <utility>

class WaitWhileAction : public Action {
public:
    explicit WaitWhileAction(eastl::function<bool(Fixed)> predicate) : predicate(std::move(predicate)) {}

    // A condition that is already false skips the step in a sequence; in a
    // parallel group one more update settles it.
    bool start() override { return !predicate(Fixed{}); }
    void update(Fixed dt) override { finished = !predicate(dt); }
    bool isFinished() const override { return finished; }
    StringHash getName() const override { return "WaitWhile"; }

    eastl::function<bool(Fixed)> predicate;
    bool finished = false;
};
