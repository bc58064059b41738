// A step that chooses one of two nested lists when it starts, by a
// condition, and runs it to its end.
#pragma once

#include "Action.h"
#include "ActionList.h"

#include <EASTL/functional.h>

#include <utility>

class IfElseAction : public Action {
public:
    IfElseAction(eastl::function<bool()> condition, ActionList ifList, ActionList elseList)
        : condition(std::move(condition)), ifList(std::move(ifList)), elseList(std::move(elseList)) {}

    // A false condition with an empty else list is finished at once.
    bool start() override;
    void update(Fixed dt) override;
    bool isFinished() const override { return !current || current->isFinished(); }
    StringHash getName() const override { return "IfElse"; }
    void dump(int32_t indent) const override;

    eastl::function<bool()> condition;
    ActionList ifList;
    ActionList elseList;
    // The chosen list; null until chosen.
    ActionList* current = nullptr;
};
