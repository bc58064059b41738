// The one game object, built in main so that nothing it throws (a file the
// loader rejects, at start-up or mid-game, or a device that will not open)
// ends the program through std::terminate: the error is reported, the host is
// shut down in order and the program exits with status 1. A window close and
// SIGTERM (which SDL turns into a quit event) end the loop and shut down the
// same way, with status 0.
#include <game/Game.h>
#include <game/levels/LevelScriptFactory.h>
#include <pc/app/FatalError.h>

#include <exception>
#include <memory>

int main(int, char**) {
    std::unique_ptr<Game> game;
    int status = 1;
    try {
        game = std::make_unique<Game>();
        game->levelScriptFactory = createLevelScript;
        status = game->run();
    } catch (const std::exception& e) {
        reportError(e.what(), game ? game->window : nullptr);
        status = 1;
    }
    if (game) {
        try {
            game->shutdown();
        } catch (const std::exception& e) {
            reportError(e.what(), nullptr);
            status = 1;
        }
    }
    return status;
}
