/*
 * Runs the snow world level. It queues the level's music, tile set and one model, and on level
 * start sets up fog, snow, the wrap box, the ground tiles and three characters. Each update
 * watches photo mode to switch Tori between wandering and posing toward the camera. Each draw
 * hands the ground to drawSnowGround, once the tile set has been found in the resource cache.
 * Trigger and NPC handlers route the igloo doors, the bed, the door out, the pink sea and Yuki's
 * one-time gift, which plays as a queued action list.
 */
#include "SnowWorldScript.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>
#include <game/camera/PoseLook.h>
#include <game/levels/BedBounce.h>
#include <game/levels/Wandering.h>
#include <game/levels/cutscenes/NotAvailableCutscene.h>

#include <engine/level/GameplayScene.h>
#include <engine/loading/CDLoader.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <cstring>

namespace {

constexpr const char* kSnowWorldMusicFile = "sounds/kv_sw_music.vag";
constexpr const char* kTilesetFile = "textures/korum_sw/tileset.tim";
constexpr const char* kKamaModel = "sefa_kama.fm";

constexpr int32_t kSnowWorldCullDistance = 0x6000;
constexpr uint32_t kFogBackground = 0x74646C;
constexpr int32_t kSnowWorldFogNear = 860;
constexpr int32_t kSnowWorldFogFar = 13926;

// The four 16 x 16 tiles of the tile set, laid in a 2 x 2 pattern.
constexpr GroundTile kTiles[4] = {
    {0, 0, 15, 15, 255, 0}, {16, 0, 31, 15, 255, 0}, {0, 16, 15, 31, 255, 0}, {16, 16, 31, 31, 255, 0}};

constexpr StringHash kYuki = "Yuki";
constexpr StringHash kTori = "Tori";
constexpr StringHash kYukiWander = "YukiWander";
constexpr StringHash kToriWander = "ToriWander";
constexpr StringHash kYukiTalkList = "mafu_interact";
constexpr StringHash kGetItem = "get_item";
constexpr Fixed kWanderRadius = Fixed::fromRaw(1024);
constexpr WanderPauses kYukiPauses{Fixed::fromRaw(2048), Fixed::fromRaw(8192)};
constexpr WanderPauses kToriPauses{Fixed::fromRaw(2048), Fixed::fromRaw(20480)};

constexpr int32_t kTurnToYukiSpeed = 4096;
constexpr int32_t kYukiTurnSpeed = 6144;
constexpr Fixed kTalkPause = Fixed::fromRaw(2048);

// Tori looks up at a point this far above the camera while it poses.
constexpr int32_t kPoseLookUp = 2048;

CharacterObject& npcOf(Game& game, StringHash tag) { return GameplayScene::getNPC(game.characters, tag.hash, tag.text); }

psyqo::Vec3 pointOf(Game& game, StringHash tag) { return game.level.getPointByTag(tag.hash, tag.text).position; }

}  // namespace

// Both names are built once from the constant strings, so loadResources and onLevelStart can use
// their text and their hash.
SnowWorldScript::SnowWorldScript(Game& owner)
    : LevelScript(owner),
      musicName(kSnowWorldMusicFile, std::strlen(kSnowWorldMusicFile)),
      tilesetName(kTilesetFile, std::strlen(kTilesetFile)) {}

void SnowWorldScript::loadResources(Game& owner) {
    owner.level.textureNames.push_back(tilesetName);
    // The loaded sound's handle is written into musicSound, which onLevelStart then plays.
    owner.cdLoader.queueSound(musicName.text.c_str(), musicName.text.size(), &musicSound);
    LoadRequest kama;
    kama.name = kKamaModel;
    kama.kind = CDLoader::RequestKind::Model;
    owner.cdLoader.queueRequest(std::move(kama));
}

void SnowWorldScript::onLevelStart() {
    Game& g = *game;
    g.isDreaming = true;
    photoModeSeen = false;
    drawGround = true;
    // musicVoice keeps whatever voice playSFX returned.
    musicVoice = playSFX(SoundHandle(musicSound), 0, kFullVolume, false);
    farPlane = kSnowWorldCullDistance;
    g.level.hideObject(hashName("BlanketWithSefa"), "BlanketWithSefa");

    g.wrapBox.enabled = true;
    g.wrapBox.min = pointOf(g, "WarpMin");
    g.wrapBox.max = pointOf(g, "WarpMax");

    // Tiles are reset from the constant table on each start, so the page offsets below are added
    // only once per start.
    groundTiles.assign(std::begin(kTiles), std::end(kTiles));
    tileset = nullptr;
    // The tile set is looked up by the hash of its name. If it is not cached, tileset stays null
    // and draw skips the ground.
    const auto cached = g.resourceCache.textures.find(tilesetName.id.hash);
    if (cached != g.resourceCache.textures.end()) {
        tileset = &cached->second.texture;
        // Texel rectangles of the image become coordinates on its page.
        for (GroundTile& tile : groundTiles) {
            // Sums are narrowed to 8 bits: a tileset u of 64 turns tile u1 31 into 95, and any sum
            // past 255 wraps.
            tile.u0 = uint8_t(tile.u0 + tileset->u);
            tile.u1 = uint8_t(tile.u1 + tileset->u);
            tile.v0 = uint8_t(tile.v0 + tileset->v);
            tile.v1 = uint8_t(tile.v1 + tileset->v);
        }
    }

    g.sky.subtractTint = 0;
    g.sky.addTint = 0;
    fogEnabled = true;
    fogMode = kFogOverlay;
    fogOverlayColor = kFogBackground;
    setFogNearFar(kSnowWorldFogNear, kSnowWorldFogFar);
    g.snowEmitter.enabled = true;

    // Kama is put into its sleep animation with both look-at flags cleared.
    CharacterObject& kama = npcOf(g, SnowWorldScript::kKama);
    kama.animator.setAnimation(hashName("Sleep"), "Sleep", Animator::kNormalSpeed, 0);
    kama.sleeping = 1;
    kama.lookAtActive = 0;
    kama.lookAtEnabled = 0;
    wanderAround(npcOf(g, kYuki), pointOf(g, kYukiWander), kWanderRadius, kYukiPauses);
    wanderAround(npcOf(g, kTori), pointOf(g, kToriWander), kWanderRadius, kToriPauses);
}

void SnowWorldScript::faceTheCamera(CharacterObject& tori) {
    const psyqo::Vec3& eye = game->camera.position;
    // Gives the heading from Tori to the camera on the ground plane, divided by 32 into an Angle
    // before Tori turns toward it.
    const int32_t angle = fixedAtan2(eye.x.raw() - tori.position.x.raw(), eye.z.raw() - tori.position.z.raw());
    tori.rotateTowards(Angle(angle / 32), 0);
    tori.lookAtFixed = 1;
    // Tori looks at a fixed point kPoseLookUp above the eye, with head yaw reset and head pitch
    // set to kPoseHeadPitch.
    tori.lookAtPoint = eye + psyqo::Vec3::fromRaw(0, kPoseLookUp, 0);
    tori.lookAtActive = 1;
    tori.lookAtEnabled = 1;
    tori.lookAtRotation = Quaternion{};
    tori.headYaw = 0;
    tori.headPitch = kPoseHeadPitch;
}

void SnowWorldScript::update(Fixed) {
    Game& g = *game;
    const bool photo = g.photoMode.active;
    CharacterObject& tori = npcOf(g, kTori);
    if (tori.active) {
        // Acts only when photo mode changes. On entering, Tori stops and its behaviour is cleared,
        // so wandering cannot move it during the photo.
        if (photo && !photoModeSeen) {
            tori.goToIdle();
            tori.behaviour.reset();
        } else if (!photo && photoModeSeen) {
            // On leaving, the look-at and head state set by faceTheCamera are undone before
            // wandering restarts around ToriWander.
            tori.lookAtFixed = 0;
            tori.headYaw = 0;
            tori.headPitch = 0;
            tori.lookAtRotation = Quaternion{};
            tori.animator.setAnimation(hashName("Idle"), "Idle", Animator::kNormalSpeed, 0);
            wanderAround(tori, pointOf(g, kToriWander), kWanderRadius, kToriPauses);
        }
        // Repeated every frame while photo mode is on, so Tori keeps facing a moving camera.
        if (photo) faceTheCamera(tori);
    }
    // Stored even while Tori is inactive, so a change during that time counts as already seen and
    // triggers nothing later.
    photoModeSeen = photo;
    bounceOnBed(g);
}

void SnowWorldScript::draw() {
    // No ground is drawn until the tile set was found at level start, or while drawGround is off;
    // groundDrawn then keeps the previous counts.
    if (!tileset || !drawGround) return;
    const Game& g = *game;
    // The coarse layer centres on the player's position, while the fine layer follows the camera.
    const SnowGroundView view{g.camera, g.player.position.x.raw(), g.player.position.z.raw(), *tileset, groundTiles};
    groundDrawn = drawSnowGround(view, groundCells, currentPrimitiveBuffer(), currentOrderingTable());
}

bool SnowWorldScript::onTriggerEnter(StringHash tag) {
    // Igloo entry tags are tried before the exit tag. Any other tag returns false and is left to
    // other handlers.
    if (iglooEntered(tag) >= 0) {
        onIglooEnter(tag);
        return true;
    }
    if (tag.hash == hashName("IglooExit")) {
        onIglooExit();
        return true;
    }
    return false;
}

bool SnowWorldScript::onTriggerInteract(StringHash tag) {
    Game& g = *game;
    switch (tag.hash) {
        case hashName("Bed"):
            // The bed counts as handled even when the player is seated, only without the cutscene.
            if (!g.player.seated) {
                g.isDreaming = true;
                g.playGoToBedCutscene();
            }
            return true;
        case hashName("Nexus"):
            g.level.getTriggerByTag(hashName("Nexus"), "Nexus");
            g.playTeleportToWorldCutscene("SnowWorldDoor", "SnowWorldDoorRot", "korum", "FromSnowWorld", true);
            return true;
        case hashName("PinkSea"):
            // The pink sea reacts only when the igloo last entered is index 6, yet the trigger
            // counts as handled either way.
            if (iglooId == 6) playNotAvailableCutscene(g, [&g] { g.playRefuseSound(); });
            return true;
        default:
            return false;
    }
}

void SnowWorldScript::onNpcInteract(CharacterObject& npc) {
    Game& game = *this->game;
    // Only Yuki reacts, and only until the player owns the YukiOnna item.
    if (npc.tag.hash != kYuki.hash || game.ownedItemSet.count(KV::Item::YukiOnna)) return;
    // While a talk list is already playing, a second one is not queued.
    if (Game::isActionListPlaying(kYukiTalkList)) return;
    // The lambdas run later from the action list, so they capture a pointer to the game instead of
    // the local reference.
    Game* g = &game;
    actions::ActionListBuilder builder(game, kYukiTalkList);
    // First step: the player and Yuki stop, player control is taken away, and Yuki's behaviour is
    // cleared so it stays put for the talk.
    builder.doFunc([g] {
        g->player.goToIdle();
        g->playerControl = false;
        CharacterObject& yuki = npcOf(*g, kYuki);
        yuki.goToIdle();
        yuki.behaviour.reset();
    });
    // The player and Yuki turn to face each other, Yuki at the higher speed.
    builder.rotateTowards(game.player, npc, kTurnToYukiSpeed);
    builder.rotateTowards(npc, game.player, kYukiTurnSpeed);
    builder.delay(kTalkPause);
    builder.doFunc([g] { g->playGetItemCutscene(KV::Item::YukiOnna); });
    builder.delay(kTalkPause);
    // Holds the list until the get-item list has ended, and only then lets Yuki wander again.
    builder.waitWhile([](Fixed) { return Game::isActionListPlaying(kGetItem); });
    builder.doFunc([g] { wanderAround(npcOf(*g, kYuki), pointOf(*g, kYukiWander), kWanderRadius, kYukiPauses); });
    Game::playActionList(builder.takeList());
}
