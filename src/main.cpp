// The one game object. Its constructor opens the window, the GL context and
// the audio device during static initialisation, before main.
#include <game/Game.h>
#include <game/levels/LevelScriptFactory.h>

static Game game;

int main(int, char**) {
    game.levelScriptFactory = createLevelScript;
    return game.run();
}
