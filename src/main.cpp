// The one application object. Its constructor opens the window, the GL
// context and the audio device during static initialisation, before main.
#include <game/Game.h>

static Game game;

int main(int, char**) { return game.run(); }
