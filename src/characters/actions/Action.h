// One step of a cutscene: run a function, wait, interpolate, flash, move the
// camera, turn or animate a character, show a text, branch, run a nested
// list. An action list owns its actions and is their only driver: it starts
// an action once when it becomes current, then updates it once per frame
// until it reports that it is finished.
#pragma once

#include <engine/core/StringHash.h>
#include <engine/math/FixedPoint.h>

#include <cstdint>

// How the runner groups an action with its neighbours: consecutive
// non-sequential actions run together as one parallel group, which ends when
// all members have finished (P_AND) or when one finishes (P_OR).
enum class ActionMode : int32_t {
    Sequential = 0,
    P_AND = 1,
    P_OR = 2,
};

class Action {
public:
    Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action() = default;

    // Called when the action becomes current; true means it is already
    // finished and is not updated.
    virtual bool start() = 0;
    // One frame; dt in seconds.
    virtual void update(Fixed dt) = 0;
    virtual bool isFinished() const = 0;
    // The kind's name, for the debug dump.
    virtual StringHash getName() const = 0;
    // What the dump prints after the kind's name on the action's own line.
    virtual void dumpDetail() const {}
    // Nested content of the dump, on the lines after the action's own.
    virtual void dump(int32_t indent) const { (void)indent; }

    ActionMode mode = ActionMode::Sequential;
    // The name the list can jump to; hash 0 means none.
    StringHash jumpTag;
};

// A name's text for messages: its own, else the registered one, else "???".
inline const char* nameText(const StringHash& name) {
    return name.text ? name.text : StringHash::nameOf(name.hash);
}
