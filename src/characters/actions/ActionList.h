// One cutscene, or one nested branch of it: owned actions run in order with
// a cursor. Consecutive parallel actions run together as a group; the list
// moves on when the current action or group is finished.
#pragma once

#include "Action.h"

#include <EASTL/unique_ptr.h>
#include <EASTL/vector.h>

#include <cstddef>
#include <cstdint>

class ActionList {
public:
    explicit ActionList(StringHash name = {}) : name(name) {}
    // A moved-from list keeps no actions.
    ActionList(ActionList&& other) noexcept;
    ActionList& operator=(ActionList&& other) noexcept;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    ~ActionList();

    // The action gets the tag (a zero hash leaves its own) and the mode.
    void addAction(eastl::unique_ptr<Action> action, StringHash tag, ActionMode mode);
    // Resets the cursor and starts the first action or group; the actions
    // that finish at start run through until one waits.
    void play();
    // Starts the next action or group, repeated while they finish at start.
    void startNext();
    // One frame. Throws for a list that was never played.
    void update(Fixed dt);
    // Over: stopped, or past its last action when not looping.
    bool isFinished() const;
    // Prints the list to standard output, one line per action, the current
    // one marked; nested lists are boxed.
    void dump(int32_t indent, bool boxed) const;

    StringHash name;
    eastl::vector<eastl::unique_ptr<Action>> actions;
    // The current action; for a parallel group its first member while it
    // runs, its last once it has completed.
    size_t index = 0;
    // The next startNext takes the action at `index` itself.
    bool atStart = true;
    bool played = false;
    bool loop = false;
    bool stopped = false;
    // A request to continue at the action whose jump tag has this hash.
    bool jumpRequested = false;
    StringHash jumpTag;

private:
    // One past the last member of the group starting at `first`.
    size_t groupEnd(size_t first) const;
};
