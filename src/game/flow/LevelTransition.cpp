// Changing place: a switch to another level fades out, tears the old level
// down, has the loader bring the new one in, starts it in a fixed order and
// fades back in; a teleport inside the level only fades around moving the
// player to another spawn.
#include <game/Game.h>

#include <characters/actions/PlayingActionLists.h>
#include <engine/core/Random.h>
#include <engine/view/Fog.h>
#include <pc/gpu/PsxGpu.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <EASTL/vector.h>

#include <cstdio>

namespace {
constexpr int kFadeStep = 10;
constexpr int kFadeBlack = 255;
constexpr int32_t kDefaultCullDistance = 16384;
constexpr int kStarCount = 100;
constexpr uint16_t kDoorCloseVolume = 16383;


// Fading out from what is on screen now; a screen that is already black
// counts as faded.
void startFadeOut(Game& game) {
    game.screenFade.out = true;
    if (game.screenFade.level == kFadeBlack) {
        game.screenFade.done = true;
    } else {
        game.screenFade.level = 0;
        game.screenFade.done = false;
    }
}

// The camera starts behind the player, looking the way she faces: the
// camera's yaw and the character's yaw share one convention (yaw 0 looks
// and walks toward +z), as first person uses them, so the camera takes the
// player's yaw itself, not its mirror, and Up walks her away from the door
// she came through.
void faceCameraAlongPlayer(Game& game) {
    game.followCamera.yaw = wrapAngle(game.player.yaw);
    game.camera.yaw = game.followCamera.yaw;
}

// The screen is black: a teleport moves the player now, a switch goes on to
// the unload.
void finishFadeOut(Game& game) {
    if (!game.sameLevelTeleport) {
        game.levelTransitionState = LevelTransitionState::Unload;
        return;
    }
    game.screenFade.done = false;
    game.screenFade.out = false;
    game.screenFade.level = kFadeBlack;
    game.levelTransitionState = LevelTransitionState::WaitFadeIn;
    game.spawnPlayer(game.pendingSpawn);
    game.player.goToIdle();
    faceCameraAlongPlayer(game);
    if (game.afterTeleport) {
        // Taken out first: the callback may ask for the next teleport.
        eastl::function<void()> callback = std::move(game.afterTeleport);
        game.afterTeleport = nullptr;
        callback();
    }
}

// Silences the level's song and forgets a start still waiting for its build
// or a request still counting down to its load.
void stopLevelSong(Game& game) {
    game.music.requestFrames = 0;
    game.music.waitingForBuild = false;
    if (game.trackerMusicPlayer.getState() != TrackerMusicPlayer::Stopped) game.trackerMusicPlayer.stop();
}

void unloadLevel(Game& game) {
    if (game.previousLevel.hash != 0) {
        for (const CharacterObject& npc : game.characters) {
            auto cached = game.resourceCache.models.find(npc.modelName.hash);
            if (cached != game.resourceCache.models.end()) cached->second.useCount--;
        }
        game.characters.clear();
        game.characters.shrink_to_fit();
        game.emitters.clear();
        game.particles.clear();
        game.player.lookAtFixed = 0;
        game.targetedNpc = -1;
        game.currentInteractionTrigger = -1;
        if (game.levelScript) game.levelScript->onLevelUnload();
        game.levelScript.reset();
        stopLevelSong(game);
        // A song the old level asked for and a teleport callback it left
        // belong to the old level: neither may reach the new one.
        game.music.requested.clear();
        game.afterTeleport = nullptr;
        stopAllVoices();
    }
    game.loadingTime = {};
    game.gameState = GameState::Loading;
    game.showLoadingScreen = true;
    // Set first: the load may finish at once.
    game.levelTransitionState = LevelTransitionState::LevelStart;
    // Only the level still in memory can be read again in place.
    if (game.pendingLevel.hash == game.previousLevel.hash && game.level.id.hash == game.pendingLevel.hash) {
        std::printf("______\nReloading level: %s\n", game.pendingLevel.name());
        game.reloadLevel();
    } else {
        std::printf("______\nLoading level: %s\n", game.pendingLevel.name());
        game.loadNewLevel(game.pendingLevel);
    }
}

// Which spawn the player arrives at.
StringHash arrivalSpawn(const Game& game) {
    if (game.pendingSpawn.hash == hashName("NextLevelDefaultSpawn")) return game.level.defaultSpawn;
    if (game.pendingSpawn.hash != 0) return game.pendingSpawn;
    // Arriving by a plain level exit: the spawn named after the level left.
    if (game.previousLevel.hash != 0) return game.previousLevel;
    return game.level.defaultSpawn;
}

// The song loaded already starts over; another one is asked for and loads a
// few frames into the level.
void startLevelSong(Game& game) {
    if (game.music.levelSong.empty()) return;
    if (game.music.levelSong == game.loadedSong.name) {
        game.playLoadedSong();
        return;
    }
    std::printf("song: %s\n", game.music.levelSong.c_str());
    game.music.requested = game.music.levelSong;
    // The wait starts with the request, whether or not a song was playing
    // (one may still be building).
    stopLevelSong(game);
}

void makeStars(Sky& sky) {
    for (int i = 0; i < kStarCount; i++) {
        const int32_t x = int32_t(nextRandom()) * 16 - 32768;
        const int32_t y = int32_t(nextRandom()) * 4 + 8192;
        const int32_t z = int32_t(nextRandom()) * 16 - 32768;
        sky.stars.push_back(psyqo::Vec3::fromRaw(x, y, z));
    }
}

void startLevel(Game& game) {
    game.screenFade.done = false;
    game.screenFade.out = false;
    game.screenFade.level = kFadeBlack;
    for (size_t i = 0; i < game.level.npcs.size(); i++) {
        const LevelNpc npc = game.level.npcs[i];
        game.spawnCharacter(npc.type.hash, npc.position, npc.yaw, npc.tag);
    }

    game.followCamera.active = true;
    game.followCamera.yaw = game.camera.yaw;
    game.followCamera.pitch = game.followCamera.defaultPitch;
    game.camera.pitch = game.followCamera.defaultPitch;
    fogEnabled = false;
    fogMode = kFogDepthCue;
    // A level that wants them sets them in its start hooks; left as the last
    // level set them, the offset would also switch billboard shadows on here.
    fogColorBias = 0;
    fogDepthOffset = 0;
    game.sky.bandCount = 0;
    game.music.levelSong = game.level.songName;
    farPlane = kDefaultCullDistance;
    game.wrapBox = {};
    if (game.equippedItem != KV::Item::YukiOnna) game.snowEmitter.enabled = false;
    game.levelStarted = true;

    if (game.levelScript) game.levelScript->onLevelStart();
    game.sky.addTint = 0;
    game.sky.subtractTint = 0;
    if (game.levelScript) game.levelScript->onLevelStarted();
    farPlaneSquared = int32_t(int64_t(farPlane) * farPlane / 4096);
    if (game.followCamera.active) game.camera.yaw = game.followCamera.yaw;
    startLevelSong(game);

    game.spawnPlayer(arrivalSpawn(game));
    if (game.followCamera.active) faceCameraAlongPlayer(game);
    if (game.previousLevel.hash == 0) {
        std::printf("first level load finish\n");
        makeStars(game.sky);
    }
    if (game.levelScript) game.levelScript->onPlayerSpawned();
    game.player.goToIdle();
    if (game.skipFadeInWait) {
        game.skipFadeInWait = false;
        game.levelTransitionState = LevelTransitionState::Finish;
    } else {
        game.levelTransitionState = LevelTransitionState::WaitFadeIn;
    }
}
}  // namespace

// A level switch that no cutscene asked for (the debug menu's level choice, a
// level exit, the title's start) ends every cutscene under way: a list of the
// old level left playing in the new one looks up objects that are gone, and
// one cut off half-way never gives control back. What the cutscenes take away
// while they play is given back here.
void Game::abandonCutscenes(bool leavingLevel) {
    // Names first: a stop outside the frame's pass erases at once.
    eastl::vector<StringHash> names;
    for (const auto& entry : playingActionLists) names.push_back(entry.first);
    for (const StringHash& name : names) stopActionList(name);
    // A move within the level with nothing under way leaves her as she is,
    // unless control was taken away by what no list is left to give back:
    // the mini-game's screen, entered at the end of its start cutscene, is
    // left for good by a move from the menu, and its end cutscene never
    // plays.
    if (!leavingLevel && names.empty() && (playerControl || player.atDesk)) return;
    // Nor does the end cutscene stop the mini-game's music; in the same level
    // no transition silences the voices either.
    ziboScreen.stopMusic();

    playerControl = true;
    collisionEnabled = true;
    letterboxGrowing = false;
    dialogueBox.open = false;
    notification.active = false;
    itemGetIcon.visible = false;
    sparkleRing.visible = false;
    flashLevel = 0;
    iris.radius = Fixed::fromRaw(kNoIris);
    iris.wobble = false;
    capture = CaptureEffect{};
    psxGpu.syncAfterDraw = false;
    bedCountdown.active = false;
    bedCountdown.visible = false;
    canGetOutOfBed = false;
    holdingGamepad = false;
    if (photoMode.active) {
        photoMode.active = false;
        freeCameraActive = false;
    }
    // A cutscene that slowed the walk gives the speed back only at its end.
    if (!player.seated)
        player.walkSpeed = walkSpeedInForm();
    // In the same place the desk is one the player steers from with the pad;
    // in another level it is not there. A level's start puts the follow
    // camera behind her (turned on here, it would follow her through the
    // fade and the load). Riding the chair and sitting on the floor are
    // places of her own, which she takes along as the house's start expects.
    if (!leavingLevel) {
        followCamera.active = true;
        return;
    }
    player.atDesk = 0;
}

void Game::switchLevel(StringHash newLevel, StringHash spawn, bool cutsceneAfterTransition) {
    std::printf("switch level: %s, prevLevel: %s, spawn: %s\n", newLevel.name(), previousLevel.name(),
                spawn.name());
    abandonInstructionPages();
    // A switch a list's step asks for belongs to that list, which plays on
    // in the new level; any other leaves no cutscene of the old one behind.
    if (!currentActionList) abandonCutscenes(newLevel.hash != level.id.hash);
    if (newLevel.hash == level.id.hash) {
        // A caller that waits for the cutscene state after its switch (an
        // action list) must get it for a switch to this level too.
        enterCutsceneAfterTransition = cutsceneAfterTransition;
        teleportToSpawn(spawn);
        return;
    }
    enterCutsceneAfterTransition = cutsceneAfterTransition;
    gameState = GameState::LevelTransition;
    pendingLevel = newLevel;
    pendingSpawn = spawn;
    sameLevelTeleport = false;
    // The player stands still through the fade-out instead of walking on
    // into other triggers.
    player.goToIdle();
    if (level.id.hash == 0) {
        levelTransitionState = LevelTransitionState::Unload;
        return;
    }
    startFadeOut(*this);
    levelTransitionState = LevelTransitionState::WaitFadeOut;
    previousLevel = level.id;
}

void Game::teleportToSpawn(StringHash spawn) {
    std::printf("teleport to spawn: %s\n", spawn.name());
    pendingSpawn = spawn;
    gameState = GameState::LevelTransition;
    levelTransitionState = LevelTransitionState::WaitFadeOut;
    startFadeOut(*this);
    sameLevelTeleport = true;
    player.goToIdle();
}

void Game::spawnPlayer(StringHash spawn) {
    std::printf("Spawn player at spawn '%s'\n", spawn.name());
    for (const Spawner& spawner : level.spawners) {
        if (spawner.tag.hash != spawn.hash) continue;
        player.position = spawner.position;
        player.yaw = spawner.angle;
        return;
    }
    std::printf("Spawner with name '%s' was not found\n", spawn.name());
    if (!level.spawners.empty()) {
        spawnPlayer(level.spawners.front().tag);
        return;
    }
    player.position = {};
}

void Game::updateLevelTransition() {
    if (!screenFade.done) {
        screenFade.level += screenFade.out ? kFadeStep : -kFadeStep;
        if (screenFade.level > kFadeBlack) {
            screenFade.level = kFadeBlack;
            screenFade.done = true;
        } else if (screenFade.level < 0) {
            screenFade.level = 0;
            screenFade.done = true;
        }
    }
    switch (levelTransitionState) {
        case LevelTransitionState::WaitFadeOut:
            if (screenFade.done) finishFadeOut(*this);
            break;
        case LevelTransitionState::Unload:
            unloadLevel(*this);
            break;
        case LevelTransitionState::LevelStart:
            startLevel(*this);
            break;
        case LevelTransitionState::WaitFadeIn:
            if (!screenFade.done) break;
            levelTransitionState = LevelTransitionState::Finish;
            if (playDoorCloseSound) {
                playSFX(SoundHandle(sounds.door_close), 0, kDoorCloseVolume, true);
                playDoorCloseSound = false;
            }
            break;
        case LevelTransitionState::Finish:
            if (enterCutsceneAfterTransition) {
                enterCutsceneAfterTransition = false;
                gameState = GameState::Cutscene;
            } else {
                gameState = GameState::Gameplay;
            }
            break;
    }
}
