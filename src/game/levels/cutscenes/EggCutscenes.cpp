// The eggs of the dream hall. "lay_egg": the player gives up the worn effect,
// steps forward and leaves its egg where she stood, which wobbles and
// settles. "pickup_egg": she takes an egg back, receives its effect again and
// the egg flies into her. Where the eggs lie outlasts the level in laidEggs.
#include <game/Game.h>

#include "EggWobble.h"
#include "SparkleRingSteps.h"

#include <game/actions/ActionListBuilder.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <EASTL/algorithm.h>

namespace {

const StringHash kLayList = "lay_egg";
const StringHash kPickupList = "pickup_egg";
const StringHash kGetItemList = "get_item";
const StringHash kHatAndScarfEgg = "HatAndScarfEgg";
const StringHash kYukiOnnaEgg = "YukiOnnaEgg";
const StringHash kEggHide = "EggHide";

constexpr uint16_t kUnequipVolume = 3071;
constexpr uint16_t kLayVolume = 4095;
constexpr int32_t kStepForward = 410;
constexpr int32_t kLayDelay = 819;
constexpr int32_t kPickupWait = 8192;
constexpr int32_t kFlyTime = 2048;

StringHash eggOf(KV::Item item) { return item == KV::Item::HatAndScarf ? kHatAndScarfEgg : kYukiOnnaEgg; }

KV::Item effectOf(StringHash egg) {
    return egg.hash == kHatAndScarfEgg.hash ? KV::Item::HatAndScarf : KV::Item::YukiOnna;
}

// After its pitch, yaw or position changed.
void placeEgg(StaticObject& egg) {
    Matrix33::fromAngles(egg.rotation, egg.yaw, egg.pitch);
    egg.updateWorldBounds();
}

// The steps find the egg again each time: a level switched meanwhile has no
// such object, or another one in its place, and then the step leaves it.
StaticObject* findEgg(Level& level, StringHash tag) { return level.findObjectByTag(tag.hash); }

// start + t (start -> end) / 4096, the product in 64 bits, truncating.
Fixed between(Fixed start, Fixed end, Fixed t) {
    return Fixed::fromRaw(start.raw() + int32_t(int64_t(t.raw()) * (end.raw() - start.raw()) / 4096));
}

}  // namespace

void Game::playLayEggCutscene() {
    const StringHash eggTag = eggOf(equippedItem);
    // A house without the egg refuses the cutscene before anything changes.
    level.getObjectByTag(eggTag.hash, eggTag.text);
    const psyqo::Vec3 laidAt = player.position;
    const psyqo::Vec3 forward = player.getForwardVector();
    const psyqo::Vec3 stepTo = laidAt + psyqo::Vec3::fromRaw(forward.x.raw() * kStepForward / 4096,
                                                             forward.y.raw() * kStepForward / 4096,
                                                             forward.z.raw() * kStepForward / 4096);

    actions::ActionListBuilder builder(*this, kLayList);
    builder.doFunc([this] {
        playerControl = false;
        collisionEnabled = false;
        // The egg holds the effect now: it leaves the menu, and comes back
        // with the egg.
        const auto worn = eastl::find(ownedItems.begin(), ownedItems.end(), equippedItem);
        if (worn != ownedItems.end()) ownedItems.erase(worn);
        playSFX(SoundHandle(sounds.effect_unequip), 0, kUnequipVolume, false);
        startSparkleRing(*this);
        onItemUnequipped(equippedItem, true);
    });
    builder.parallelBegin();
    builder.goTo(player, stepTo);
    builder.beginSublist({});
    builder.delay(Fixed::fromRaw(kLayDelay));
    builder.doFunc([this, eggTag, laidAt] {
        laidEggs[eggTag] = laidAt;
        if (StaticObject* egg = findEgg(level, eggTag)) {
            egg->position = laidAt;
            egg->yaw = player.yaw;
            placeEgg(*egg);
        }
        playSFX(SoundHandle(sounds.lay_egg), 0, kLayVolume, false);
    });
    for (int32_t swing = 0; swing < kEggWobbleSwings; ++swing) {
        builder.lerp(
            [this, eggTag, swing](Fixed t) {
                if (StaticObject* egg = findEgg(level, eggTag)) {
                    egg->pitch = eggWobblePitch(swing, t);
                    placeEgg(*egg);
                }
            },
            Fixed::fromRaw(eggWobbleSwingTime(swing)));
    }
    builder.endSublist();
    builder.parallelEnd();
    builder.doFunc([this] {
        playerControl = true;
        collisionEnabled = true;
        sparkleRing.visible = false;
    });
    playActionList(builder.takeList());
}

void Game::playPickupEggCutscene(StringHash egg) {
    const psyqo::Vec3 start = level.getObjectByTag(egg.hash, egg.text).position;
    const psyqo::Vec3 hidden = level.getPointByTag(kEggHide.hash, kEggHide.text).position;

    actions::ActionListBuilder builder(*this, kPickupList);
    builder.doFunc([this, egg] {
        laidEggs.erase(egg);
        playGetItemCutscene(effectOf(egg));
    });
    builder.delay(Fixed::fromRaw(kPickupWait));
    builder.waitWhile([](Fixed) { return isActionListPlaying(kGetItemList); });
    builder.doFunc([this] { playerControl = false; });
    builder.lerp(
        [this, egg, start](Fixed t) {
            StaticObject* object = findEgg(level, egg);
            if (!object) return;
            object->position = {between(start.x, player.position.x, t), between(start.y, player.position.y, t),
                                between(start.z, player.position.z, t)};
            object->updateWorldBounds();
        },
        Fixed::fromRaw(kFlyTime));
    builder.doFunc([this, egg, hidden] {
        if (StaticObject* object = findEgg(level, egg)) {
            object->position = hidden;
            object->updateWorldBounds();
        }
        playerControl = true;
    });
    playActionList(builder.takeList());
}
