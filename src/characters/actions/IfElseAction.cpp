/*
 * Plays the branch chosen when the step starts and forwards each frame's update to it; dump prints
 * both branches with their names, one indent deeper.
 */
#include "IfElseAction.h"

#include <cstdio>

bool IfElseAction::start() {
    // The if list is played even when it is empty; an empty else list leaves no branch.
    if (condition())
        current = &ifList;
    else if (!elseList.actions.empty())
        current = &elseList;
    else {
        current = nullptr;
        return true;
    }
    current->play();
    return current->isFinished();
}

void IfElseAction::update(Fixed dt) {
    if (current) current->update(dt);
}

void IfElseAction::dump(int32_t indent) const {
    auto branch = [indent](const char* label, const ActionList& list) {
        for (int32_t i = 0; i < indent; ++i) std::printf("┃ \t");
        std::printf("┃ [%s] // %s\n", label, nameText(list.name));
        list.dump(indent + 1, true);
    };
    branch("IF BRANCH", ifList);
    if (!elseList.actions.empty()) branch("ELSE BRANCH", elseList);
}
