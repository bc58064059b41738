#include "Game.h"

#include <engine/view/GteLoad.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/gte/Gte.h>
#include <pc/input/PadManager.h>

Game::Game() {
    for (const char* id : {"korum", "korum_bw", "korum_sw"})
        levelFileNames[hashName(id)] = eastl::string(id) + ".lvl";
}

Game::~Game() = default;

eastl::unique_ptr<LevelScript> createPlainLevelScript(Game& game, StringHash) {
    return eastl::make_unique<LevelScript>(game);
}

void Game::prepare() {
    setWindowTitle(kTitle);
    gpu = &psxGpu;
    PadManager::actionMapping = &actionMapping;
    ::audioManager = &audioManager;
    ::trackerMusicPlayer = &trackerMusicPlayer;
    gteSetGameScreen();
    cdLoader.resourceCache = &resourceCache;
    cdLoader.vramManager = &vramManager;
    vramManager.gpu = &psxGpu;
    eastl::function<void()> afterLayout = [] {};
    cdLoader.loadLayout(afterLayout);
}

void Game::update() {}
