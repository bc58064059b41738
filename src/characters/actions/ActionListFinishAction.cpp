/*
 * Prints the sublist's name, then its cursor over its action count.
 */
#include "ActionListFinishAction.h"

#include <cstdio>

void ActionListFinishAction::dumpDetail() const {
    std::printf(" '%s', a=%zu/%zu", nameText(list.name), list.index, list.actions.size());
}
