// Where a song request puts the tracker module it opened.
#pragma once

#include <EASTL/string.h>

#include <libopenmpt/libopenmpt.hpp>

#include <memory>

struct SongSlot {
    // The disc name of the loaded song.
    eastl::string name;
    std::unique_ptr<openmpt::module> module;
};
