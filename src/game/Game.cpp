#include "Game.h"

#include <engine/view/GteLoad.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/gte/Gte.h>
#include <pc/input/PadManager.h>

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
