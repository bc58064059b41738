#include "LevelScriptFactory.h"

#include <game/levels/house/SefaHouseLevelScript.h>

// The block world and the snow world get scripts of their own as they are
// written; until then, and for any other level, the plain script.
eastl::unique_ptr<LevelScript> createLevelScript(Game& game, StringHash level) {
    if (level.hash == StringHash("korum").hash) return eastl::make_unique<SefaHouseLevelScript>(game);
    return createPlainLevelScript(game, level);
}
