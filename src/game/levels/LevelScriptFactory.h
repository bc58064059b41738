// Picks a level's script from its id once the level file has been read.
#pragma once

#include <game/LevelScript.h>

// The script of the level with this id; a plain LevelScript for a level
// without one of its own.
eastl::unique_ptr<LevelScript> createLevelScript(Game& game, StringHash level);
