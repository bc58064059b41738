#include "Game.h"

#include "flow/ProcessGlobals.h"

#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/input/PadManager.h>

FramePackets gameFramePackets;
const Font* defaultFont = nullptr;

namespace {

// The spawns of the three levels. Spawn tags read from the level files carry
// no text; the spawn page and the log show these names.
constexpr const char* kSpawnNames[] = {
    "WakeUp", "Bedroom", "FromBlockWorld", "Nexus", "FromSnowWorld", "MafuTeleportPoint0", "MafuTeleportPoint1",
    "MafuTeleportPoint2", "MafuTeleportPoint3", "MafuTeleportPoint4", "MafuAfterTeleportPoint0",
    "MafuAfterTeleportPoint1", "MafuAfterTeleportPoint2", "MafuAfterTeleportPoint3", "MafuAfterTeleportPoint4",
    "MafuTeleportGood"};

}  // namespace

Game::Game() {
    resetProcessGlobals();
    for (const char* id : {"korum", "korum_bw", "korum_sw"}) {
        levelFileNames[hashName(id)] = eastl::string(id) + ".lvl";
        // Level ids read from files carry no text; the level page, the log
        // and the spawns named after levels show this one.
        StringHash::registerName(StringHash(hashName(id)), id);
    }
    for (const char* spawn : kSpawnNames) StringHash::registerName(StringHash(hashName(spawn)), spawn);
}

Game::~Game() {
    // Lists still playing keep steps that point at this game; they go while
    // it is whole, not later with the registry.
    clearActionLists();
    levelScript.reset();
    // The music's worker may be reading the song, which goes before the
    // player does.
    trackerMusicPlayer.setModule(nullptr);
    // Globals destroyed after the game must not reach into it.
    if (::audioManager == &audioManager) ::audioManager = nullptr;
    if (::trackerMusicPlayer == &trackerMusicPlayer) ::trackerMusicPlayer = nullptr;
    if (PadManager::actionMapping == &actionMapping) PadManager::actionMapping = nullptr;
    if (gpu == &psxGpu) gpu = nullptr;
    if (framePackets == &gameFramePackets) framePackets = nullptr;
}

eastl::unique_ptr<LevelScript> createPlainLevelScript(Game& game, StringHash) {
    return eastl::make_unique<LevelScript>(game);
}

