#include "LevelScriptFactory.h"

// The house, the block world and the snow world get scripts of their own as
// they are written; until then, and for any other level, the plain script.
eastl::unique_ptr<LevelScript> createLevelScript(Game& game, StringHash level) {
    return createPlainLevelScript(game, level);
}
