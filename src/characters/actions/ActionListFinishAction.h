// A step that runs a nested list (a sublist) to its end.
#pragma once

#include "Action.h"
#include "ActionList.h"

#include <utility>

class ActionListFinishAction : public Action {
public:
    explicit ActionListFinishAction(ActionList list) : list(std::move(list)) {}

    // Plays the sublist, which resets its cursor and runs its steps that finish at start; the step
    // is done at once when the sublist already is.
    bool start() override {
        list.play();
        return list.isFinished();
    }
    void update(Fixed dt) override { list.update(dt); }
    bool isFinished() const override { return list.isFinished(); }
    StringHash getName() const override { return "ActionListFinish"; }
    void dumpDetail() const override;
    // Boxed, so the sublist shows nested under this step.
    void dump(int32_t indent) const override { list.dump(indent, true); }

    ActionList list;
};
