#include "Game.h"

#include <engine/VramManager.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/Gte.h>
#include <pc/input/PadManager.h>

void Game::prepare() {
    setWindowTitle(kTitle);
    gpu = &psxGpu;
    PadManager::actionMapping = &actionMapping;
    ::audioManager = &audioManager;
    ::trackerMusicPlayer = &trackerMusicPlayer;
    // A 320 x 240 screen centred on (160, 120).
    gte.OFX = 160 * 65536;
    gte.OFY = 120 * 65536;
    gte.H = 250;
    gte.ZSF3 = 341;
    gte.ZSF4 = 256;
    cdLoader.resourceCache = &resourceCache;
    cdLoader.vramManager = &vramManager;
    vramManager.gpu = &psxGpu;
    eastl::function<void()> afterLayout = [] {};
    cdLoader.loadLayout(afterLayout);
}

void Game::update() {}
