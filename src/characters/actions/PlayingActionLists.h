// The cutscenes that are playing, by name: lists enter when played, are
// started and updated once per frame in ascending order of their name's
// hash, and leave when they finish or are stopped. Steps of the lists may
// play, stop and query lists while the frame's pass runs.
#pragma once

#include "ActionList.h"

#include <EASTL/map.h>

// Keys compare by hash only; a node stays put while others come and go, so
// a list in the registry keeps its address until it is erased.
extern eastl::map<StringHash, ActionList> playingActionLists;
// The list the frame's pass is starting or updating; null outside the pass.
// While it is set, stopping a list only marks it and the pass erases it.
extern ActionList* currentActionList;

// Puts the list in the registry, to be started by the next pass (or by the
// running pass, when its name comes after the list being updated). Throws
// when a list of that name is playing; the list stays with the caller. A
// list of that name stopped during the running pass is replaced once the
// pass has erased it.
void playActionList(ActionList&& list);
// Stops the list of that name: at once outside the pass, at the end of it
// inside. Throws when no list of that name is playing.
void stopActionList(StringHash name);
// True from the play until the pass that erases the list.
bool isActionListPlaying(StringHash name);
// The frame's pass: starts new lists, updates all of them, then erases the
// finished and stopped ones.
void updatePlayingActionLists(Fixed dt);
