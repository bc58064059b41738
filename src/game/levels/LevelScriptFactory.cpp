#include "LevelScriptFactory.h"

#include <game/levels/blockworld/BlockWorldLevelScript.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <game/levels/snowworld/SnowWorldScript.h>

// The house and the two dream worlds have scripts of their own; any other
// level runs the plain script.
eastl::unique_ptr<LevelScript> createLevelScript(Game& game, StringHash level) {
    switch (level.hash) {
        case hashName("korum"): return eastl::make_unique<SefaHouseLevelScript>(game);
        case hashName("korum_bw"): return eastl::make_unique<BlockWorldLevelScript>(game);
        case hashName("korum_sw"): return eastl::make_unique<SnowWorldScript>(game);
        default: return createPlainLevelScript(game, level);
    }
}
