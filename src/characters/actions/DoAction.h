// A step that runs a function once and is done.
#pragma once

#include "Action.h"

#include <EASTL/functional.h>

#include <utility>

class DoAction : public Action {
public:
    explicit DoAction(eastl::function<void()> fn) : fn(std::move(fn)) {}

    bool start() override {
        if (fn) fn();
        return true;
    }
    void update(Fixed) override {}
    bool isFinished() const override { return true; }
    StringHash getName() const override { return "Do"; }

    eastl::function<void()> fn;
};
