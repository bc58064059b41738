/*
 * Runs the house level's script: its sounds and console texture are queued on load, the rooms are
 * set up at each start, and zone and Cross triggers go to room looks, cutscenes or the console
 * prompt. Each frame update checks for the final cutscene, bounces the player on the bed, blinks
 * the neon door, updates the TV light and steers the desk chair; draw points the fake TV screen at
 * the last shown frame. State that must outlive a visit, such as the neon blink timer and phase,
 * the dream voice, the laid eggs and the prompt, is kept on Game rather than on the script.
 */
#include "SefaHouseLevelScript.h"

#include "RoomAmbience.h"
#include <game/Game.h>

#include <engine/core/StringTable.h>
#include <engine/level/LevelMeshEdits.h>
#include <engine/math/Trigonometry.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gpu/PsxGpu.h>
#include <pc/input/PadManager.h>
#include <game/levels/house/HouseObjects.h>

#include <cstdlib>

namespace {


// The house's own sounds, in queue order.
struct HouseSoundFile {
    // A member pointer into HouseSounds, so one loop in loadResources can write each loaded handle
    // into its own slot.
    int32_t HouseSounds::*slot;
    const char* file;
};
constexpr HouseSoundFile kHouseSoundFiles[] = {
    {&HouseSounds::kalimba, "sounds/kv_kalimba.vag"},
    {&HouseSounds::tv_on, "sounds/kv_tv_on.vag"},
    {&HouseSounds::zibo_instr_music, "sounds/kv_zibo_instr_music.vag"},
    {&HouseSounds::zibo_console, "sounds/kv_zibo_console.vag"},
};

// Same scheme as HouseSoundFile, for the console mini-game's sounds.
struct ZiboSoundFile {
    int32_t ZiboSounds::*slot;
    const char* file;
};
constexpr ZiboSoundFile kZiboSoundFiles[] = {
    {&ZiboSounds::title, "sounds/zibo_title.vag"},   {&ZiboSounds::game_over, "sounds/zibo_game_over.vag"},
    {&ZiboSounds::gameplay, "sounds/zibo_gameplay.vag"}, {&ZiboSounds::death, "sounds/zibo_death.vag"},
    {&ZiboSounds::step1, "sounds/zibo_step1.vag"},   {&ZiboSounds::step2, "sounds/zibo_step2.vag"},
    {&ZiboSounds::get, "sounds/zibo_get.vag"},       {&ZiboSounds::jump, "sounds/zibo_jump.vag"},
    {&ZiboSounds::bonus, "sounds/zibo_bonus.vag"},   {&ZiboSounds::button, "sounds/zibo_button.vag"},
};

// The dream doors' panels, whose file colours are stored at twice the
// intensity they are shown with.
constexpr StringHash kWorldDoors[] = {
    "ForestWorldDoorRot",     "ForestWorldDoor",     "NumberWorldDoorRot", "NumberWorldDoor",
    "NeonWorldDoorRot",       "NeonWorldDoor",       "NeonWorldDoorRot2",  "ShieldFolkWorldDoorRot",
    "ShieldFolkWorldDoor",    "CandleWorldDoorRot",  "CandleWorldDoor",    "EyeballWorldDoorRot",
    "EyeballWorldDoor",       "GraffitiWorldDoorRot", "GraffitiWorldDoor", "MuralWorldDoorRot",
    "MuralWorldDoor",         "DarkWorldDoorRot",    "DarkWorldDoor",      "PuddleWorldDoorRot",
    "PuddleWorldDoor",
};

// The dream doors the house's hall opens, by world; a world whose door has
// no object of its own refuses.
struct WorldDoor {
    StringHash world;
    StringHash door;
    StringHash rotation;
};
// Matched by world hash only, after the named cases of onTriggerInteract have been tried.
constexpr WorldDoor kWorldDoorObjects[] = {
    {"korum_bw", "BlockWorldDoor", "BlockWorldDoorRot"},
    {"korum_sw", "SnowWorldDoor", "SnowWorldDoorRot"},
    {"korum_cw", {}, {}},
    {"korum_dw", {}, {}},
    {"korum_ew", {}, {}},
    {"korum_fw", {}, {}},
    {"korum_gw", {}, {}},
    {"korum_mw", {}, {}},
    {"korum_nw", {}, {}},
    {"korum_numw", {}, {}},
    {"korum_pw", {}, {}},
    {"korum_sfw", {}, {}},
};

// The neon door blinks between its two leaves; the blink outlives visits,
// so the game keeps its timer and phase.
constexpr int32_t kNeonBlinkPeriod = 819;  // 0.2 s

// The desk: Cross facing the desk (a yaw above this magnitude) rides or
// refuses; facing away (within this range) gets off the chair.
constexpr int32_t kFacingDesk = 973;
// After wrapAngle, a yaw in [-511, 101] leaves the chair; a magnitude above 973 tries the desk;
// any other yaw ignores Cross. For example, yaw -1500 tries the desk, yaw 0 leaves and yaw 500
// does nothing.
constexpr int32_t kFacingAwayFrom = -511;
constexpr int32_t kFacingAwayTo = 101;
// Passed to rotateTowards as the chair's turn speed.
constexpr int32_t kDeskTurnSpeed = 9011;
// About 4096 divided by the square root of two, so a diagonal d-pad vector keeps roughly the
// length of a straight one.
constexpr int32_t kDiagonal = 2896;

void showAll(Level& level, eastl::span<const StringHash> tags, bool shown) {
    for (const StringHash& tag : tags) {
        if (shown)
            level.showObject(tag.hash, tag.text);
        else
            level.hideObject(tag.hash, tag.text);
    }
}

// The rotation matrix is rebuilt from the new yaw and the kept pitch; setting yaw alone would
// leave the object drawn as before.
void setObjectYaw(StaticObject& object, Angle yaw) {
    object.yaw = yaw;
    Matrix33::fromAngles(object.rotation, object.yaw, object.pitch);
}

}  // namespace

// dynamic_cast gives null when the current level script has another type.
SefaHouseLevelScript* SefaHouseLevelScript::of(Game& game) {
    return dynamic_cast<SefaHouseLevelScript*>(game.levelScript.get());
}

// Requests are queued in this order: house sounds, the console's texture on an automatically
// chosen VRAM page, then the console's sounds. Each file name's length is measured here because
// queueSound takes it explicitly.
void SefaHouseLevelScript::loadResources(Game& owner) {
    CDLoader& loader = owner.cdLoader;
    for (const HouseSoundFile& sound : kHouseSoundFiles)
        loader.queueSound(sound.file, std::char_traits<char>::length(sound.file), &(owner.houseSounds.*sound.slot));
    CDLoader::LoadRequest texture;
    texture.name = "zibo.tim";
    texture.kind = CDLoader::RequestKind::Texture;
    texture.target = &owner.ziboScreen.texture;
    texture.texturePage = VramManager::kAutomaticPage;
    loader.queueRequest(std::move(texture));
    for (const ZiboSoundFile& sound : kZiboSoundFiles)
        loader.queueSound(sound.file, std::char_traits<char>::length(sound.file),
                          &(owner.ziboScreen.sounds.*sound.slot));
}

// The order matters: the TV is first put on picture 2 and showDreamLook then replaces it with
// picture 1 when dreaming. The door quads' colours are prepared before anything else can draw
// them.
void SefaHouseLevelScript::onLevelStart() {
    Level& level = game->level;
    level.hideObject(hashName("BlanketWithSefa"), "BlanketWithSefa");
    level.hideObject(hashName("LampLight"), "LampLight");
    turnTVOff();
    brightenTVGlow();
    setTVImage(2);
    for (const StringHash& door : kWorldDoors) prepareObjectQuadColors(level, door.hash, door.text);
    if (game->isDreaming) showDreamLook();
    for (const auto& [egg, position] : game->laidEggs) {
        StaticObject& object = level.getObjectByTag(egg.hash, egg.text);
        object.position = position;
        // The bounds are refreshed because the egg has moved away from its position in the level
        // file.
        object.updateWorldBounds();
    }
    level.hideObject(hashName("TVScreenFake"), "TVScreenFake");
    level.showObject(hashName("TVScreen"), "TVScreen");
    // A seated player is riding the chair, so the fixed chair parts are hidden.
    if (game->player.seated) showAll(level, kChairParts, false);
}

void SefaHouseLevelScript::showDreamLook() {
    turnTVOff();
    setTVImage(1);
    showAll(game->level, kConsoleParts, false);
}

// Both sky tints are cleared, overriding whatever values are already set on the sky.
void SefaHouseLevelScript::onLevelStarted() {
    game->sky.subtractTint = 0;
    game->sky.addTint = 0;
}

// Frees the texture requested in loadResources.
void SefaHouseLevelScript::onLevelUnload() { releaseTextureSpaceNew(game->ziboScreen.texture); }

bool SefaHouseLevelScript::onTriggerEnter(StringHash tag) {
    applyRoomAmbience(*game, tag);
    // Every room of the dream has its sound; it starts on the first room
    // entered and runs until the player leaves the place.
    if (roomAmbience(tag).zone == 0 && game->isDreaming && game->dreamVoice == -1) {
        game->dreamVoice = playSFX(SoundHandle(game->sounds.dream), 0, kFullVolume, true);
        setVoiceFade(game->dreamVoice, true, 0, kFullVolume, 40960);
    }
    // A level exit in the house never switches level by itself.
    return true;
}

// Named tags are handled first, then the world doors. A false result is returned for the TV, for
// the snowman at the desk, and for any tag that matches nothing.
bool SefaHouseLevelScript::onTriggerInteract(StringHash tag) {
    Game& g = *game;
    switch (tag.hash) {
        case hashName("Bed"): g.playGoToBedCutscene(); return true;
        case hashName("TV"): playTurnTVCutscene(!tvOn); return false;
        case hashName("ZIBO"): useConsole(); return true;
        case hashName("Table"):
            if (g.player.seated) {
                playExitChairRideCutscene();
                return true;
            }
            // The snowman does not fit the chair.
            if (g.playerTransformed) return false;
            if (g.equippedItem != KV::Item::Chair) g.playEquipItemCutscene(g.equippedItem, false, false);
            playSitAtChairCutscene();
            return true;
        case hashName("Bedroom"):
            g.playDoorCloseSound = true;
            g.playTeleportToWorldCutscene("HouseDoor", "HouseDoorRot", "korum", "Bedroom", true);
            return true;
        case hashName("Nexus"):
            if (g.isDreaming) {
                g.playDoorCloseSound = true;
                g.playTeleportToWorldCutscene("HouseDoorInside", "HouseDoorInsideRot", "korum", "Nexus", true);
            } else {
                g.playRefuseToLeaveCutscene(false);
            }
            return true;
        default: break;
    }
    for (const WorldDoor& door : kWorldDoorObjects) {
        if (door.world.hash != tag.hash) continue;
        // The trigger's own tag and target are handed to the teleport, so the destination comes
        // from the level data rather than from the table.
        const Trigger& trigger = g.level.getTriggerByTag(tag.hash, tag.text);
        g.playTeleportToWorldCutscene(door.door, door.rotation, trigger.tag, trigger.target, false);
        return true;
    }
    return false;
}

// Does nothing in a dream, and refuses while the head is turned from waking. Otherwise it stops
// the player, opens the console prompt on its first choice and fades the prompt's music in.
void SefaHouseLevelScript::useConsole() {
    Game& g = *game;
    if (g.isDreaming) return;
    if (g.headTurnedOnWake) {
        g.playRefuseSound();
        return;
    }
    playSFX(SoundHandle(g.houseSounds.zibo_console), 0, kFullVolume, false);
    g.player.goToIdle();
    g.gameState = GameState::ZiboPrompt;
    g.prompt.choice = 0;
    g.prompt.slide = Fixed::fromRaw(32768);
    g.prompt.slideMode = 0;
    g.prompt.musicVoice = playSFX(SoundHandle(g.houseSounds.zibo_instr_music), 0, kFullVolume, false);
    setVoiceFade(g.prompt.musicVoice, true, 0, kFullVolume, 4096);
}

void SefaHouseLevelScript::update(Fixed dt) {
    Game& g = *game;
    // Checked every frame: once two eggs are laid and the lay_egg list has finished, the final
    // cutscene starts, guarded by finalCutscenePlayed.
    if (!g.finalCutscenePlayed && g.laidEggs.size() == 2 && !Game::isActionListPlaying("lay_egg"))
        g.playFinalCutsceneKV();
    bounceOnBed();
    blinkNeonDoor(dt);
    updateTVLight();
    // While the free camera is active, the chair is not steered.
    if (g.player.atDesk && !g.freeCameraActive) steerDeskChair();
}

void SefaHouseLevelScript::bounceOnBed() {
    Game& g = *game;
    const int32_t collider = g.player.groundCollider;
    // A negative or out-of-range ground collider index means there is no collider to test, so
    // nothing happens.
    if (collider < 0 || size_t(collider) >= g.level.colliders.size()) return;
    if (g.level.colliders[size_t(collider)].tag.hash != hashName("Bed")) return;
    // The upward velocity is set again on every frame the player stands on the bed.
    g.player.velocity = psyqo::Vec3::fromRaw(0, 4096, 0);
    playSFX(SoundHandle(g.sounds.bed_boing), 3686, kFullVolume, true);
}

// The timer counts down by dt's raw value. For example, with 100 left and dt at 200 raw, left
// becomes -100, the timer resets to 819 and the two leaves swap.
void SefaHouseLevelScript::blinkNeonDoor(Fixed dt) {
    Game& g = *game;
    const int32_t left = g.neonBlinkTimer - dt.raw();
    if (left >= 0) {
        g.neonBlinkTimer = left;
        return;
    }
    g.neonBlinkTimer = kNeonBlinkPeriod;
    Level& level = g.level;
    if (g.neonBlinkPhase)
        level.showObject(hashName("NeonWorldDoorRot"), "NeonWorldDoorRot");
    else
        level.hideObject(hashName("NeonWorldDoorRot"), "NeonWorldDoorRot");
    // Rot is shown when the phase was true before this flip and Rot2 when it is true after it, so
    // exactly one of the two leaves is visible.
    g.neonBlinkPhase = !g.neonBlinkPhase;
    if (g.neonBlinkPhase)
        level.showObject(hashName("NeonWorldDoorRot2"), "NeonWorldDoorRot2");
    else
        level.hideObject(hashName("NeonWorldDoorRot2"), "NeonWorldDoorRot2");
}

void SefaHouseLevelScript::steerDeskChair() {
    Game& g = *game;
    // Cleared every frame, so the normal walking control never acts while seated.
    g.playerControl = false;
    // While a notification plays, the chair neither turns nor reads Cross.
    if (Game::isActionListPlaying("notification")) return;

    using B = PadManager::Button;
    // Pressing opposite directions together cancels out to 0 on that axis.
    const int32_t x = (PadManager::isButtonHeld(B::Left) ? -4096 : 0) + (PadManager::isButtonHeld(B::Right) ? 4096 : 0);
    const int32_t y = (PadManager::isButtonHeld(B::Up) ? -4096 : 0) + (PadManager::isButtonHeld(B::Down) ? 4096 : 0);
    if (x != 0 || y != 0) {
        const bool diagonal = x != 0 && y != 0;
        const psyqo::Vec2 stick{Fixed::fromRaw(diagonal ? (x < 0 ? -kDiagonal : kDiagonal) : x),
                                Fixed::fromRaw(diagonal ? (y < 0 ? -kDiagonal : kDiagonal) : y)};
        const psyqo::Vec2 dir = g.camera.getMoveDirection(stick);
        // The stick is made relative to the camera, and its angle, divided by 32, becomes the
        // target yaw.
        g.player.rotateTowards(fixedAtan2(dir.x.raw(), dir.y.raw()) / 32, kDeskTurnSpeed);
    }
    // The seat is kept 1024 behind the player's yaw on every frame, even when no direction is
    // held.
    setObjectYaw(g.level.getObjectByTag(hashName("ChairTop"), "ChairTop"), g.player.yaw - 1024);

    if (!PadManager::wasButtonPressed(B::Cross)) return;
    const Angle yaw = wrapAngle(g.player.yaw);
    if (std::abs(yaw) > kFacingDesk) {
        if (g.isDreaming) {
            playChairEffectCutscene();
        } else {
            g.playRefuseSound();
            if (!g.headTurnedOnWake) g.playNotificationCutscene(getString("SAVING_NOT_SUPPORTED").c_str());
        }
    } else if (yaw >= kFacingAwayFrom && yaw <= kFacingAwayTo) {
        playChairLeaveCutscene();
    }
}

// The fake screen's quads are rewritten on every frame, because the texture page and rows depend
// on which frame buffer is current.
void SefaHouseLevelScript::draw() {
    if (!tvShowsFrame) return;
    // The other frame buffer, read as 15-bit direct texels: the frame shown
    // last, cut to the picture's shape.
    const bool upper = gpu->bufferIndex == 1;
    const uint16_t page = upper ? 0x120 : 0x130;
    const uint8_t top = upper ? 32 : 16;
    const uint8_t bottom = upper ? 210 : 194;
    StaticObject& fake = game->level.getObjectByTag(hashName("TVScreenFake"), "TVScreenFake");
    if (!fake.part.mesh) return;
    for (TexturedQuad& quad : fake.part.mesh->texturedQuads) {
        quad.tpage = page;
        quad.uv0 = {0, top};
        quad.uv1 = {255, top};
        quad.uv2 = {0, bottom};
        quad.uv3 = {255, bottom};
    }
}
