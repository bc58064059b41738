// The level's song as the level flow handles it: the song the level names, a
// request that loads once gameplay has run a few frames, and a start waiting
// for the song's module to be built.
#pragma once

#include <EASTL/string.h>

#include <cstdint>

struct LevelMusic {
    eastl::string levelSong;
    // Asked for and not yet loaded; empty when none.
    eastl::string requested;
    // Gameplay frames since the request.
    int32_t requestFrames = 0;
    // playLoadedSong() was called before the song's module was built.
    bool waitingForBuild = false;
};
