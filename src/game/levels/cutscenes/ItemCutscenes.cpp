// The effects' own cutscenes. "get_item": a sound, a flash, the icon rising
// over the player, then the effect's name typed out in a notice the player
// confirms with Cross. "equip_item": putting an effect on or taking it off,
// with a sound, the sparkle ring around the player and two flashes.
#include <game/Game.h>

#include "FogFlash.h"
#include "NotificationCutscene.h"
#include "SparkleRingSteps.h"

#include <game/actions/ActionListBuilder.h>
#include <game/items/ItemTexts.h>
#include <game/overlays/NotificationLayout.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/levels/cutscenes/CutsceneCamera.h>

namespace {

constexpr uint16_t kEffectVolume = 4095;
const StringHash kGetList = "get_item";
const StringHash kEquipList = "equip_item";

// The icon slides up 16 pixels in half a second, then 8 more while it fades.
constexpr int32_t kIconRiseTime = 2048;
constexpr int32_t kIconRisePixels = 16;
constexpr int32_t kIconFadeTime = 1229;
constexpr int32_t kIconFadePixels = 8;

}  // namespace

void Game::playGetItemCutscene(KV::Item item) {
    actions::ActionListBuilder builder(*this, kGetList);
    builder.doFunc([this] {
        setProjectionDistance(kCutsceneProjection);
        player.goToIdle();
        playerControl = false;
        playSFX(SoundHandle(sounds.effect_get), 0, kEffectVolume, false);
    });
    addFogFlash(builder, 1, Fixed::fromRaw(614), FogFlashDepth::Full);
    builder.doFunc([this] {
        itemGetIcon.visible = true;
        itemGetIcon.rise = 0;
    });
    builder.lerp([this](Fixed t) { itemGetIcon.rise = t.raw() * kIconRisePixels; }, Fixed::fromRaw(kIconRiseTime));
    builder.lerp([this](Fixed t) { itemGetIcon.rise = kIconRisePixels * 4096 + t.raw() * kIconFadePixels; },
                 Fixed::fromRaw(kIconFadeTime));
    builder.doFunc([this, item] {
        addItem(item);
        itemGetIcon.visible = false;
        showNotification(notification, eastl::string(itemText(item, false)), font);
    });
    addTypeOutAndConfirmSteps(builder, *this);
    playActionList(builder.takeList());
}

void Game::playEquipItemCutscene(KV::Item item, bool equip, bool restoreControl) {
    actions::ActionListBuilder builder(*this, kEquipList);
    builder.doFunc([this] {
        gameState = GameState::Gameplay;
        player.goToIdle();
        playerControl = false;
    });
    builder.delay(Fixed::fromRaw(1024));
    builder.doFunc([this, item, equip] {
        playSFX(SoundHandle(equip ? sounds.effect_equip : sounds.effect_unequip), 0, kEffectVolume, false);
        startSparkleRing(*this);
        if (equip) {
            // The worn effect comes off without a flash of its own.
            onItemUnequipped(equippedItem, false);
            onItemEquipped(item);
        } else {
            onItemUnequipped(item, true);
        }
    });
    addRingWithTwoFlashes(builder, *this);
    builder.doFunc([this, restoreControl] {
        sparkleRing.visible = false;
        if (restoreControl) playerControl = true;
    });
    playActionList(builder.takeList());
}
