#include "PlayingActionLists.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

eastl::map<StringHash, ActionList> playingActionLists;
ActionList* currentActionList = nullptr;

namespace {
// Lists played during a pass under the name of a list that the same pass
// stopped: they take its place once it has been erased.
eastl::map<StringHash, ActionList> replacements;

[[noreturn]] void refuseSecondPlay(const ActionList& list) {
    std::printf("Action List with name %s is already playing\n", nameText(list.name));
    throw std::runtime_error(std::string("Action list ") + nameText(list.name) + " is already playing");
}
}  // namespace

void playActionList(ActionList&& list) {
    const auto it = playingActionLists.find(list.name);
    if (it == playingActionLists.end()) {
        // Cutscenes show in the log as they begin and end: a run is followed
        // (and a script steered) by them.
        std::printf("Cutscene start: %s\n", nameText(list.name));
        playingActionLists.emplace(list.name, std::move(list));
        return;
    }
    // A level script's notification stops its list and plays the same name
    // again from one of its steps: the new list follows the stopped one.
    if (currentActionList && it->second.stopped && !replacements.contains(list.name)) {
        replacements.emplace(list.name, std::move(list));
        return;
    }
    refuseSecondPlay(list);
}

void stopActionList(StringHash name) {
    const auto it = playingActionLists.find(name);
    if (it == playingActionLists.end()) throw std::runtime_error("Action list with this name is not playing");
    it->second.stopped = true;
    // A replacement waiting for this name is stopped with it.
    replacements.erase(name);
    if (!currentActionList) {
        std::printf("Cutscene end: %s\n", nameText(name));
        playingActionLists.erase(it);
    }
}

bool isActionListPlaying(StringHash name) { return playingActionLists.contains(name); }

void updatePlayingActionLists(Fixed dt) {
    {
        // Cleared however the pass ends: a step's exception leaves no stale
        // list behind that would keep later stops from erasing.
        struct PassScope {
            ~PassScope() { currentActionList = nullptr; }
        } scope;
        for (auto& [name, list] : playingActionLists) {
            currentActionList = &list;
            if (!list.played) {
                // Played and stopped in the same pass before its turn: it
                // stays stopped.
                if (list.stopped) continue;
                list.play();
                if (list.isFinished()) continue;
            }
            list.update(dt);
        }
    }
    for (auto it = playingActionLists.begin(); it != playingActionLists.end();) {
        if (!it->second.isFinished()) {
            ++it;
            continue;
        }
        std::printf("Cutscene end: %s\n", nameText(it->first));
        it = playingActionLists.erase(it);
    }
    for (auto& [name, list] : replacements) {
        std::printf("Cutscene start: %s\n", nameText(name));
        playingActionLists.emplace(name, std::move(list));
    }
    replacements.clear();
}
