#include "Game.h"

#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/input/PadManager.h>

void Game::prepare() {
    setWindowTitle(kTitle);
    gpu = &psxGpu;
    PadManager::actionMapping = &actionMapping;
    ::audioManager = &audioManager;
    ::trackerMusicPlayer = &trackerMusicPlayer;
    eastl::function<void()> afterLayout = [] {};
    cdLoader.loadLayout(afterLayout);
}

void Game::update() {}
