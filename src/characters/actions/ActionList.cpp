/*
 * Drives an action list. play rewinds to the first action and starts it through startNext. Each
 * update then runs the current action or parallel group for one frame, and startNext moves on when
 * it finishes. The fields index, atStart, stopped, loop and the jump request are shared by these
 * steps. play must come before update, or update throws. dump prints the list as a tree, nested
 * lists indented.
 */
#include "ActionList.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace {
// kCurrentMarker uses ANSI escapes to print the marker in red.
constexpr const char* kBar = "┃ ";
constexpr const char* kTop = "┏━━━━━━━━━━━━━━━━━━━━━━━━━";
constexpr const char* kRule = "━━━━━━━━━━━━━━━━━━━━━━━━━━";
constexpr const char* kBottom = "┗━━━━━━━━━━━━━━━━━━━━━━━━━";
constexpr const char* kCurrentMarker = "   \33[31m<========\33[0m";

void printIndent(int32_t indent) {
    for (int32_t i = 0; i < indent; ++i) std::printf("%s\t", kBar);
}

// What starts every line inside a list's dump at this indent.
void printLinePrefix(int32_t indent) {
    // A negative indent gives one bar and zero gives none.
    if (indent > 0) {
        printIndent(indent);
        std::printf("%s", kBar);
    } else if (indent < 0) {
        std::printf("%s", kBar);
    }
}

const char* modeText(ActionMode mode) {
    switch (mode) {
        case ActionMode::P_AND:
            return "(P_AND)";
        case ActionMode::P_OR:
            return "(P_OR)";
        case ActionMode::Sequential:
            break;
    }
    return "";
}
}  // namespace

// The members keep their defaults until the move assignment fills them.
ActionList::ActionList(ActionList&& other) noexcept { *this = std::move(other); }

ActionList& ActionList::operator=(ActionList&& other) noexcept {
    if (this == &other) return *this;
    name = other.name;
    actions = std::move(other.actions);
    // The source is cleared so it holds no actions, whatever the move left in it.
    other.actions.clear();
    index = other.index;
    atStart = other.atStart;
    played = other.played;
    loop = other.loop;
    stopped = other.stopped;
    jumpRequested = other.jumpRequested;
    jumpTag = other.jumpTag;
    return *this;
}

ActionList::~ActionList() = default;

// A zero tag keeps the action's own jumpTag, while mode is always overwritten.
void ActionList::addAction(eastl::unique_ptr<Action> action, StringHash tag, ActionMode mode) {
    if (tag.hash != 0) action->jumpTag = tag;
    action->mode = mode;
    actions.push_back(std::move(action));
}

// With atStart set, startNext starts action 0 itself rather than stepping past it.
void ActionList::play() {
    index = 0;
    atStart = true;
    played = true;
    stopped = false;
    startNext();
}

// If actions[first] is sequential, the group is empty and first is returned.
size_t ActionList::groupEnd(size_t first) const {
    size_t end = first;
    while (end < actions.size() && actions[end]->mode != ActionMode::Sequential) ++end;
    return end;
}

void ActionList::startNext() {
    const size_t count = actions.size();
    // A looping list whose every action finishes at start would go round for
    // ever in one frame; it takes one lap per call instead.
    size_t startedInLoop = 0;
    for (;;) {
        if (stopped) return;
        if (!loop) {
            if (index >= count) return;
            if (atStart)
                atStart = false;
            else if (++index >= count)
                return;
        } else {
            if (count == 0 || startedInLoop >= count) return;
            if (atStart)
                atStart = false;
            else if (++index >= count)
                index = 0;
        }
        Action& action = *actions[index];
        if (action.mode == ActionMode::Sequential) {
            ++startedInLoop;
            // An action that is finished at start does not stop the walk, so the next one starts
            // in the same frame.
            if (action.start()) continue;
            return;
        }
        // All members of a parallel group start together.
        const size_t end = groupEnd(index);
        bool allFinished = true;
        for (size_t i = index; i < end; ++i)
            if (!actions[i]->start()) allFinished = false;
        startedInLoop += end - index;
        if (!allFinished) return;
        // If every member finished at start, the next step lands just past the group. For a group
        // at 2..4, end is 5, index becomes 4 and then ++index gives 5.
        index = end - 1;
    }
}

void ActionList::update(Fixed dt) {
    // The first action whose tag matches is taken. The jump is handled before the played check.
    if (jumpRequested) {
        size_t found = actions.size();
        for (size_t i = 0; i < actions.size(); ++i)
            if (actions[i]->jumpTag.hash == jumpTag.hash) {
                found = i;
                break;
            }
        if (found < actions.size()) {
            jumpTag = {};
            jumpRequested = false;
            index = found;
            // The tagged action itself runs next: a jump to a cutscene's exit
            // step must run that step, not skip past it.
            atStart = true;
            startNext();
        } else if (jumpTag.hash != 0) {
            std::printf("[ERROR] didn't find action with jump tag: %s\n", nameText(jumpTag));
        }
    }
    if (!played) throw std::runtime_error("play() not called before update!");
    if (stopped) return;
    const size_t count = actions.size();
    // An empty list, or a non-looping one past its end, has nothing to run.
    if (count == 0 || (!loop && index >= count)) return;

    Action& current = *actions[index];
    if (current.mode == ActionMode::Sequential) {
        current.update(dt);
        // stopped is read again after the update, so a list stopped during it does not go on.
        if (stopped) return;
        if (current.isFinished()) startNext();
        return;
    }

    // A group with any P_OR member ends when one member finishes this frame; otherwise it ends
    // when none is still running.
    const size_t end = groupEnd(index);
    bool orGroup = false;
    for (size_t i = index; i < end; ++i)
        if (actions[i]->mode == ActionMode::P_OR) orGroup = true;
    bool stillRunning = false;
    bool finishedNow = false;
    for (size_t i = index; i < end; ++i) {
        Action& member = *actions[i];
        // Members that are already finished are skipped, so they never count as finishing this
        // frame.
        if (member.isFinished()) continue;
        member.update(dt);
        if (member.isFinished())
            finishedNow = true;
        else
            stillRunning = true;
        if (stopped) return;
    }
    const bool complete = orGroup ? finishedNow : !stillRunning;
    if (!complete) return;
    // index moves to the group's last member, so that startNext steps past it. In a looping list
    // it wraps to 0. For a group at 2..4, index goes 2→3→4.
    for (size_t step = index + 1; step < end; ++step)
        if (++index >= count && loop) index = 0;
    startNext();
}

// A stopped list counts as finished, and a looping one never finishes otherwise.
bool ActionList::isFinished() const {
    if (stopped) return true;
    if (loop) return false;
    return index >= actions.size();
}

// boxed frames the dump with corners; otherwise rules mark its top and bottom. The header shows
// the name and the index over the count.
void ActionList::dump(int32_t indent, bool boxed) const {
    if (boxed) {
        printIndent(indent);
        std::printf("%s\n", kTop);
        printLinePrefix(indent);
    } else if (indent > 0) {
        printIndent(indent);
        std::printf("%s%s\n", kBar, kRule);
        printIndent(indent);
        std::printf("%s", kBar);
    } else if (indent == 0) {
        std::printf("%s\n", kRule);
    } else {
        std::printf("%s%s\n%s", kBar, kRule, kBar);
    }
    std::printf("'%s', a=%zu/%zu\n", nameText(name), index, actions.size());

    // The red marker appears only on the current action of a list that is still running.
    const bool running = !stopped && played && (loop || index < actions.size());
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& action = *actions[i];
        printLinePrefix(indent);
        std::printf("[%2d%s] %s", int(i), modeText(action.mode), nameText(action.getName()));
        if (action.jumpTag.hash != 0) std::printf(" [%s]", nameText(action.jumpTag));
        action.dumpDetail();
        if (running && i == index) std::printf("%s", kCurrentMarker);
        std::printf("\n");
        action.dump(indent + 1);
    }

    if (boxed) {
        printIndent(indent);
        std::printf("%s\n", kBottom);
    } else {
        printLinePrefix(indent);
        std::printf("%s\n", kRule);
    }
}
