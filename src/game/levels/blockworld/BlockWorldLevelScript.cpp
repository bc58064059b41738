/*
 * Runs the block world. loadResources queues the music and the toilet flush into members, and
 * onLevelStart then plays the music and sets up the wrap box, fog, sky, the figures and Mafu. It
 * also fills the teleport tag lists that the Mafu teleport reads. Each frame update checks the bed
 * and drifts the figures inside the wrap box, and onTriggerInteract answers the level's triggers.
 * dude reuses one string member to build each figure's tag, so each call overwrites the last name.
 */
#include "BlockWorldLevelScript.h"

#include "DriftingFigures.h"

#include <game/Game.h>
#include <game/levels/BedBounce.h>
#include <game/levels/Wandering.h>
#include <game/levels/cutscenes/NotAvailableCutscene.h>

#include <engine/core/StringHash.h>
#include <engine/level/GameplayScene.h>
#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <cstring>

#include <string_view>

namespace {

constexpr const char* kBlockWorldMusicFile = "sounds/kv_bw_music.vag";
constexpr const char* kToiletFile = "sounds/kv_toilet.vag";

constexpr int32_t kBlockWorldFogNear = 4096;
constexpr int32_t kBlockWorldFogFar = 11305;
// Also used as the far plane, so nothing beyond it is drawn except the figures, which get a larger
// cull distance.
constexpr int32_t kBlockWorldCullDistance = 17203;
// The figures are seen from across the whole world.
constexpr int32_t kDudeCullDistance = 0xC000;

// Dark green into purple toward the horizon, black below it.
constexpr uint32_t kSkyTop = 0;
constexpr uint32_t kSkyColours[4] = {0x0C1E08, 0x200420, 0, 0};
// Heights for bands 1 to 3 in order; band 0 keeps its own height. The bands step down from 2048
// through 0 to -2048.
constexpr int32_t kSkyHeights[3] = {2048, 0, -2048};
constexpr int32_t kSkyBands = 4;

constexpr uint16_t kLockedDoorVolume = 8191;
constexpr Fixed kMafuRadius = Fixed::fromRaw(1024);

// Two tags per point, .Min then .Max, so point i's box sits at 2i and 2i+1; all three lists must
// keep the same point order.
constexpr const char* kTeleportBoxes[] = {
    "MafuTeleportPoint0.Min", "MafuTeleportPoint0.Max", "MafuTeleportPoint1.Min", "MafuTeleportPoint1.Max",
    "MafuTeleportPoint2.Min", "MafuTeleportPoint2.Max", "MafuTeleportPoint3.Min", "MafuTeleportPoint3.Max",
    "MafuTeleportPoint4.Min", "MafuTeleportPoint4.Max"};
constexpr const char* kTeleportPoints[] = {"MafuTeleportPoint0", "MafuTeleportPoint1", "MafuTeleportPoint2",
                                           "MafuTeleportPoint3", "MafuTeleportPoint4"};
constexpr const char* kAfterTeleportPoints[] = {"MafuAfterTeleportPoint0", "MafuAfterTeleportPoint1",
                                                "MafuAfterTeleportPoint2", "MafuAfterTeleportPoint3",
                                                "MafuAfterTeleportPoint4"};

// Clears first, so starting the level again refills each list rather than appending to it.
template <size_t N>
void fillTags(eastl::vector<StringHash>& tags, const char* const (&names)[N]) {
    tags.clear();
    for (const char* name : names) tags.push_back(StringHash(name));
}

}  // namespace

BlockWorldLevelScript::BlockWorldLevelScript(Game& owner)
    : LevelScript(owner), musicName(kBlockWorldMusicFile, std::strlen(kBlockWorldMusicFile)) {}

void BlockWorldLevelScript::loadResources(Game& owner) {
    // The loader is given the members' addresses to write the sound handles into; onLevelStart
    // plays musicSound and the toilet cutscene plays toiletSound.
    owner.cdLoader.queueSound(musicName.text.c_str(), musicName.text.size(), &musicSound);
    owner.cdLoader.queueSound(kToiletFile, std::strlen(kToiletFile), &toiletSound);
}

StaticObject& BlockWorldLevelScript::dude(int n) {
    // The tag text is rewritten into the one dudeName buffer, so the text passed here only holds
    // until the next call.
    dudeName.sprintf("Dude%d", n);
    return game->level.getObjectByTag(hashName(std::string_view(dudeName.data(), dudeName.size())), dudeName.c_str());
}

void BlockWorldLevelScript::onLevelStart() {
    Game& g = *game;
    g.isDreaming = true;
    playSFX(SoundHandle(musicSound), 0, kFullVolume, false);

    // The box is taken from the WarpMin and WarpMax points; update also uses its corners to wrap
    // the figures' drift.
    g.wrapBox.enabled = true;
    g.wrapBox.min = g.level.getPointByTag(hashName("WarpMin"), "WarpMin").position;
    g.wrapBox.max = g.level.getPointByTag(hashName("WarpMax"), "WarpMax").position;

    fogEnabled = true;
    setFogNearFar(kBlockWorldFogNear, kBlockWorldFogFar);
    fogColor = 0;
    fogDepthOffset = 0;
    farPlane = kBlockWorldCullDistance;

    g.sky.topColor = kSkyTop;
    for (int i = 0; i < kSkyBands; ++i) g.sky.bands[i].colour = kSkyColours[i];
    // The loop starts at band 1 because the three heights belong to bands 1 to 3.
    for (int i = 1; i < kSkyBands; ++i) g.sky.bands[i].height = kSkyHeights[i - 1];
    g.sky.bandCount = kSkyBands;

    for (int n = 0; n < kDudeCount; ++n) {
        StaticObject& figure = dude(n);
        figure.cullDistance = Fixed::fromRaw(kDudeCullDistance);
        // Set after the cull distance changes, on every figure.
        figure.boundsValid = false;
    }
    g.level.hideObject(hashName("BlanketWithSefa"), "BlanketWithSefa");

    CharacterObject& mafu = GameplayScene::getNPC(g.characters, hashName("Mafu"), "Mafu");
    // Both look-at flags are cleared before Mafu starts wandering.
    mafu.lookAtActive = 0;
    mafu.lookAtEnabled = 0;
    // Mafu starts wandering around the same home point and radius that the teleport later sends
    // him back to, with the same pauses.
    wanderAround(mafu, g.level.getPointByTag(hashName("MafuAfterTeleport"), "MafuAfterTeleport").position,
                 kMafuRadius, kMafuPauses);

    fillTags(teleportBoxTags, kTeleportBoxes);
    fillTags(teleportPointTags, kTeleportPoints);
    fillTags(afterTeleportPointTags, kAfterTeleportPoints);
}

void BlockWorldLevelScript::update(Fixed dt) {
    Game& g = *game;
    // The result is dropped; only the bounce itself matters here.
    bounceOnBed(g);
    // The figures drift whether or not the player is kept in the box.
    const int32_t step = driftStep(dt);
    for (int n = 0; n < kDudeCount; ++n) driftFigure(dude(n).position, step, g.wrapBox.min, g.wrapBox.max);
}

bool BlockWorldLevelScript::onTriggerInteract(StringHash tag) {
    Game& g = *game;
    switch (tag.hash) {
        case hashName("Nexus"):
            g.level.getTriggerByTag(hashName("Nexus"), "Nexus");
            g.playTeleportToWorldCutscene("BlockWorldDoor", "BlockWorldDoorRot", "korum", "FromBlockWorld", true);
            return true;
        case hashName("Toilet"):
            // Seated or in the snowman form, the toilet answers with the refusal sound; either way
            // the trigger counts as handled.
            if (g.player.seated || g.playerTransformed)
                g.playRefuseSound();
            else
                playToiletCutscene();
            return true;
        case hashName("Bed"):
            // While seated the bed does nothing, but the trigger is still reported handled.
            if (!g.player.seated) {
                g.isDreaming = true;
                g.playGoToBedCutscene();
            }
            return true;
        case hashName("HatScarf"):
            // Once the hat and scarf are owned, the trigger does nothing but still reports
            // handled.
            if (!g.ownedItemSet.count(KV::Item::HatAndScarf)) g.playGetItemCutscene(KV::Item::HatAndScarf);
            return true;
        case hashName("LockedDoor"):
            playNotAvailableCutscene(
                g, [&g] { playSFX(SoundHandle(g.sounds.door_locked), 0, kLockedDoorVolume, true); });
            return true;
        default:
            // Any tag not listed here is reported unhandled.
            return false;
    }
}
