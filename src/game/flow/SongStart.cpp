#include <game/Game.h>

#include <pc/Audio/TrackerMusicPlayer.h>

void Game::playLoadedSong() {
    music.waitingForBuild = true;
    startBuiltSong();
}

void Game::startBuiltSong() {
    if (!music.waitingForBuild) return;
    // A module that did not build ends the game here, with its file named.
    if (!takeBuiltSong(loadedSong)) {
        // No song is loaded or on its way: nothing to wait for.
        if (!loadedSong.build.pending()) music.waitingForBuild = false;
        return;
    }
    music.waitingForBuild = false;
    trackerMusicPlayer.setModule(loadedSong.module.get());
    trackerMusicPlayer.play();
}
