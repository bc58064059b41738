#include "LevelScriptFactory.h"

#include <game/levels/blockworld/BlockWorldLevelScript.h>
#include <game/levels/snowworld/SnowWorldScript.h>

// The house gets a script of its own as it is written; until then, and for
// any other level, the plain script.
eastl::unique_ptr<LevelScript> createLevelScript(Game& game, StringHash level) {
    switch (level.hash) {
        case hashName("korum_bw"): return eastl::make_unique<BlockWorldLevelScript>(game);
        case hashName("korum_sw"): return eastl::make_unique<SnowWorldScript>(game);
        default: return createPlainLevelScript(game, level);
    }
}
