// Where a song request puts the tracker module it opened. The module is built
// off the main thread: until takeBuiltSong() has moved it in, `module` is
// null while `name` already names the song.
#pragma once

#include <EASTL/string.h>

#include <libopenmpt/libopenmpt.hpp>
#include <pc/Audio/TrackerModuleBuild.h>

#include <memory>

struct SongSlot {
    // The disc name of the loaded song.
    eastl::string name;
    std::unique_ptr<openmpt::module> module;
    TrackerModuleBuild build;
};

// Moves the module into the slot once its build is done (with `wait`, waits
// for it); true when the slot holds a module. A module that did not build
// throws its error, naming the file.
inline bool takeBuiltSong(SongSlot& slot, bool wait = false) {
    if (slot.build.pending() && (wait || slot.build.finished())) slot.module = slot.build.take();
    return slot.module != nullptr;
}
