// "equip_item": putting an effect on or taking it off, with a sound, the
// sparkle ring around the player and two flashes of the scene's fog.
#include <game/Game.h>

#include <engine/view/Fog.h>
#include <game/actions/ActionListBuilder.h>
#include <game/overlays/SparkleRingDraw.h>
#include <pc/Audio/SoundEffectVoices.h>

namespace {

constexpr uint16_t kEffectVolume = 4095;
constexpr int32_t kRingHeight = 717;
const StringHash kEquipList = "equip_item";

int32_t nearestWhole(int64_t v) { return int32_t(v >= 0 ? (v + 2048) / 4096 : (v - 2048) / 4096); }

}  // namespace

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
        sparkleRing.visible = true;
        measureScreenHeight(sparkleRing, camera, player.position, kRingHeight);
        if (equip) {
            onItemUnequipped(equippedItem, false);
            onItemEquipped(item);
        } else {
            onItemUnequipped(item, true);
        }
    });
    builder.parallelBegin();
    builder.waitWhile([this](Fixed) { return sparkleRing.time < sparkleRing.duration; });
    // The fog flash: from the offset the list was built with toward a deep
    // negative offset and back, twice.
    const int32_t base = fogDepthOffset;
    FlashAction::Params flash;
    flash.numFlashes = 2;
    flash.lerpTime = Fixed::fromRaw(410);
    builder.flash(
        [base](Fixed t) {
            const int32_t target = fogMode == kFogDepthCue ? -2048 : -4096;
            fogDepthOffset = nearestWhole(int64_t(base) * 4096 + int64_t(t.raw()) * (target - base));
        },
        flash);
    builder.parallelEnd();
    builder.doFunc([this, restoreControl] {
        sparkleRing.visible = false;
        if (restoreControl) playerControl = true;
    });
    playActionList(builder.takeList());
}
