// Stand-ins for the cutscenes the house and the items are being written with,
// so that the dream worlds build and can be left: going to bed does nothing,
// a door switches level at once, an item is simply given, a notice only
// gives control back. Each goes when its real cutscene lands.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

void Game::playGoToBedCutscene() {}

void Game::playTeleportToWorldCutscene(StringHash, StringHash, StringHash toLevel, StringHash spawn, bool) {
    switchLevel(toLevel, spawn, false);
}

void Game::playGetItemCutscene(KV::Item item) {
    if (!ownedItemSet.count(item)) addItem(item);
    playerControl = true;
}

void Game::playNotificationCutscene(eastl::basic_string_view<char>) {
    if (isActionListPlaying("notification")) stopActionList("notification");
    actions::ActionListBuilder builder(*this, "notification");
    builder.doFunc([this] { playerControl = true; });
    playActionList(builder.takeList());
}
