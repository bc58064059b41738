// A stand-in for the item cutscene being written with the items, so that the
// dream worlds can give theirs: the item is simply given. It goes when the
// real cutscene lands.
#include <game/Game.h>

void Game::playGetItemCutscene(KV::Item item) {
    if (!ownedItemSet.count(item)) addItem(item);
    playerControl = true;
}
