#include "NotAvailableCutscene.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

#include <engine/core/StringTable.h>
#include <pc/Audio/SoundEffectVoices.h>

namespace {
const StringHash kNotification = "notification";
constexpr Fixed kRefusalPause = Fixed::fromRaw(4096);
}  // namespace

void playNotAvailableCutscene(Game& game, eastl::function<void()> refusalSound) {
    Game* g = &game;
    actions::ActionListBuilder builder(game, kNotification);
    builder.doFunc([g, refusalSound = std::move(refusalSound)] {
        refusalSound();
        g->player.goToIdle();
        g->playerControl = false;
    });
    builder.delay(kRefusalPause);
    builder.ifBranch([g] { return !g->player.seated; });
    builder.doFunc([g] { playSFX(SoundHandle(g->sounds.no), 0, kFullVolume, true); });
    builder.setAnimAndWait(game.player, "RefuseToLeave");
    builder.setAnim(game.player, "Idle");
    builder.endIf();
    builder.doFunc([g] {
        // The notice has this list's name: this list makes way for it here,
        // from its own last step, instead of the notice finding it playing.
        Game::stopActionList(kNotification);
        g->playNotificationCutscene(getString("NOT_AVAILABLE_IN_THE_DEMO"));
    });
    Game::playActionList(builder.takeList());
}
