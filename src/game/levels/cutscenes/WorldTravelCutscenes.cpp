// Going through doors: the walk to a door, its swing and the switch to the
// level and spawn behind it, and the refusal when the player may not leave.
#include <game/Game.h>

void Game::playTeleportToWorldCutscene(StringHash door, StringHash doorRotation, StringHash level, StringHash spawn,
                                       bool plainDoor) {
    (void)door;
    (void)doorRotation;
    (void)level;
    (void)spawn;
    (void)plainDoor;
}

void Game::playRefuseToLeaveCutscene(bool afterLockedSound) { (void)afterLockedSound; }
