// Into and out of the igloos: the music drops, the screen fades, the player
// stands inside (all seven igloos share one inside, dressed for the igloo
// entered: Kama asleep in the third, the pink sea in the last) with a fixed
// camera and indoor fog, and walking back out fades to the igloo's doorway.
#include "SnowWorldScript.h"

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

#include <engine/level/GameplayScene.h>
#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <game/levels/cutscenes/CutsceneCamera.h>

#include <algorithm>
#include <cstdio>

namespace {

// While either list plays, iglooListPlaying blocks both triggers.
constexpr StringHash kToIgloo = "teleport_to_igloo";
constexpr StringHash kFromIgloo = "teleport_from_igloo";
constexpr StringHash kInside = "IglooInside";
constexpr StringHash kInsidePinkSea = "IglooInsidePinkSea";
constexpr StringHash kPinkSea = "PinkSea";

// These are indices into kEnterTags and kOutsideSpawns.
constexpr int32_t kKamaIgloo = 2;
constexpr int32_t kPinkSeaIgloo = 6;

constexpr Fixed kFade = Fixed::fromRaw(2048);
// The music sinks to a third inside.
constexpr uint16_t kMusicInside = 0x1555;
// The time for the music fade, used both ways through a doorway.
constexpr int32_t kIglooMusicFade = 2048;

// The depth-cue fog range used inside every igloo.
constexpr int32_t kIndoorFogNear = 4096;
constexpr int32_t kIndoorFogFar = 9830;
constexpr uint32_t kPinkSeaFog = 0x514;
constexpr uint32_t kOutdoorBackground = 0x74646C;
constexpr int32_t kOutdoorFogNear = 860;
constexpr int32_t kOutdoorFogFar = 13926;
// Leaving an igloo, the camera looks along +x.
constexpr Angle kOutsideYaw = 512;

// The index of a tag here becomes the igloo id. iglooEntered searches this table in order.
constexpr uint32_t kEnterTags[SnowWorldScript::kIglooCount] = {
    hashName("IglooEnter0"), hashName("IglooEnter1"), hashName("IglooEnter2"), hashName("IglooEnter3"),
    hashName("IglooEnter4"), hashName("IglooEnter5"), hashName("IglooEnter6")};

// These are indexed by iglooId on the way out, in the same order as kEnterTags.
const char* const kOutsideSpawns[SnowWorldScript::kIglooCount] = {
    "IglooOutsideSpawn0", "IglooOutsideSpawn1", "IglooOutsideSpawn2", "IglooOutsideSpawn3",
    "IglooOutsideSpawn4", "IglooOutsideSpawn5", "IglooOutsideSpawn6"};

// Either way through a doorway takes the player until its fade is over.
bool iglooListPlaying() { return Game::isActionListPlaying(kToIgloo) || Game::isActionListPlaying(kFromIgloo); }

// The inside as the igloo entered shows it, and the camera that looks at it.
CameraTransform dressInside(Game& game, int32_t igloo) {
    // This runs when the enter list is built, before the fade out begins.
    Level& level = game.level;
    level.getObjectByTag(kInside.hash, kInside.text);
    // The pink-sea igloo swaps in its own inside, turns its sea collider on, sets its fog colour
    // and uses its own camera.
    if (igloo == kPinkSeaIgloo) {
        level.showObject(kInsidePinkSea.hash, kInsidePinkSea.text);
        level.hideObject(kInside.hash, kInside.text);
        level.setColliderActive(kPinkSea.hash, kPinkSea.text, true);
        fogColor = kPinkSeaFog;
        fogDepthOffset = 0;
        return cutsceneCamera(54538, 1155, -50142, 66, -1024);
    }
    // Every other igloo gets the plain inside with the sea collider off. Kama's collider is active
    // only in her igloo.
    level.hideObject(kInsidePinkSea.hash, kInsidePinkSea.text);
    level.showObject(kInside.hash, kInside.text);
    level.setColliderActive(kPinkSea.hash, kPinkSea.text, false);
    level.setColliderActive(SnowWorldScript::kKama.hash, SnowWorldScript::kKama.text, igloo == kKamaIgloo);
    if (igloo == kKamaIgloo) return cutsceneCamera(54622, 390, -50416, -34, -1005);
    return cutsceneCamera(54507, 1812, -50643, 174, -1023);
}

// The NPC takes the point's position and angle. Its rotation matrix is rebuilt so it follows the
// new yaw.
void placeNpcAt(Game& game, StringHash npcTag, StringHash pointTag) {
    CharacterObject& npc = GameplayScene::getNPC(game.characters, npcTag.hash, npcTag.text);
    const LevelPoint& point = game.level.getPointByTag(pointTag.hash, pointTag.text);
    npc.position = point.position;
    npc.yaw = point.angle;
    npc.updateRotationMatrix();
}

}  // namespace

// Returns -1 when no enter tag matches.
int32_t SnowWorldScript::iglooEntered(StringHash tag) {
    for (int32_t i = 0; i < kIglooCount; ++i)
        if (kEnterTags[i] == tag.hash) return i;
    return -1;
}

void SnowWorldScript::onIglooEnter(StringHash tag) {
    // A trigger during either list is ignored, so the fade can't be restarted halfway.
    if (iglooListPlaying()) return;
    Game& game = *this->game;
    // An unknown tag is clamped to 0 and dressed as the first igloo.
    iglooId = std::max(iglooEntered(tag), 0);
    std::printf("Enter igloo %d\n", int(iglooId));
    const CameraTransform camera = dressInside(game, iglooId);
    // Kama is moved to her spawn inside her igloo, and to the hide point otherwise.
    const StringHash kamaPlace = iglooId == kKamaIgloo ? StringHash("KamaSpawn") : StringHash("KamaHide");

    Game* g = &game;
    // The music voice is captured at build time.
    const int32_t voice = musicVoice;
    actions::ActionListBuilder builder(game, kToIgloo);
    builder.doFunc([g, voice, kamaPlace] {
        g->setProjectionDistance(kCutsceneProjection);
        g->player.goToIdle();
        g->playerControl = false;
        g->wrapBox.enabled = false;
        setVoiceVolume(voice, kFullVolume);
        // The music fades between full volume and kMusicInside. Leaving uses the reverse pair.
        setVoiceFade(voice, false, kMusicInside, kFullVolume, kIglooMusicFade);
        placeNpcAt(*g, SnowWorldScript::kKama, kamaPlace);
    });
    builder.screenFadeOut(kFade);
    // The camera cuts only while the screen is faded out.
    builder.setCamera(camera);
    builder.doFunc([g] {
        fogMode = kFogDepthCue;
        setFogNearFar(kIndoorFogNear, kIndoorFogFar);
        g->followCamera.active = false;
        // drawGround is changed only when the level script is still a SnowWorldScript when the
        // step runs.
        if (auto* script = dynamic_cast<SnowWorldScript*>(g->levelScript.get())) script->drawGround = false;
    });
    builder.teleportToPoint(game.player, "IglooSpawn");
    // The screen stays black for an extra kFade after the teleport before fading back in.
    builder.delay(kFade);
    builder.screenFadeIn(kFade);
    builder.doFunc([g] { g->playerControl = true; });
    Game::playActionList(builder.takeList());
}

void SnowWorldScript::onIglooExit() {
    if (iglooListPlaying()) return;
    Game& game = *this->game;
    StringHash spawn;
    // With an invalid id the spawn stays default-constructed, an error is printed, and the list is
    // still built.
    if (iglooId >= 0 && iglooId < kIglooCount)
        spawn = StringHash(kOutsideSpawns[iglooId]);
    else
        std::printf("[ERROR] invalid igloo id: %d\n", int(iglooId));

    Game* g = &game;
    const int32_t voice = musicVoice;
    actions::ActionListBuilder builder(game, kFromIgloo);
    builder.doFunc([g, voice] {
        g->player.goToIdle();
        g->playerControl = false;
        setVoiceVolume(voice, kMusicInside);
        setVoiceFade(voice, false, kFullVolume, kMusicInside, kIglooMusicFade);
    });
    builder.screenFadeOut(kFade);
    builder.doFunc([g] {
        // This restores the outdoor overlay fog and its range, undoing the indoor depth cue.
        fogEnabled = true;
        fogMode = kFogOverlay;
        g->followCamera.active = true;
        fogOverlayColor = kOutdoorBackground;
        setFogNearFar(kOutdoorFogNear, kOutdoorFogFar);
        if (auto* script = dynamic_cast<SnowWorldScript*>(g->levelScript.get())) script->drawGround = true;
        // The wrap box is switched back on; entering an igloo turned it off.
        g->wrapBox.enabled = true;
        // Both yaws are set so the follow camera resumes looking along +x.
        g->followCamera.yaw = kOutsideYaw;
        g->camera.yaw = kOutsideYaw;
    });
    builder.teleportToPoint(game.player, spawn);
    builder.delay(kFade);
    builder.screenFadeIn(kFade);
    builder.doFunc([g] { g->playerControl = true; });
    Game::playActionList(builder.takeList());
}
