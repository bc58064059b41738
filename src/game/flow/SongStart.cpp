#include <game/Game.h>

#include <pc/Audio/TrackerMusicPlayer.h>

void Game::playLoadedSong() {
    songWaitingForBuild = true;
    startBuiltSong();
}

void Game::startBuiltSong() {
    if (!songWaitingForBuild) return;
    // A module that did not build ends the game here, with its file named.
    if (!takeBuiltSong(loadedSong)) {
        // No song is loaded or on its way: nothing to wait for.
        if (!loadedSong.build.pending()) songWaitingForBuild = false;
        return;
    }
    songWaitingForBuild = false;
    trackerMusicPlayer.setModule(loadedSong.module.get());
    trackerMusicPlayer.play();
}
