// The pause menu's input in the running game: its sounds, photo mode, the
// return to play and the item handed to the game.
#include "PauseMenu.h"

#include "MenuSound.h"

#include <game/Game.h>

void PauseMenu::handleInput(Game& game) {
    const Reaction r = react(ScreenPad::read(), int32_t(game.ownedItems.size()));
    for (Sound sound : r.sounds) {
        switch (sound) {
            case Sound::CursorMove: playMenuSound(game.sounds.cursor_move); break;
            case Sound::CursorSelect: playMenuSound(game.sounds.cursor_select); break;
            case Sound::MenuClose: playMenuSound(game.sounds.menu_close); break;
        }
    }
    if (r.photoMode) {
        game.freeCameraActive = true;
        game.photoMode.active = true;
        game.photoMode.captionShown = true;
        game.photoMode.returnPose = CameraPose{game.camera.position, game.camera.pitch, game.camera.yaw};
    }
    if (r.resume) game.gameState = GameState::Gameplay;
    if (r.selectedItem >= 0 && size_t(r.selectedItem) < game.ownedItems.size())
        game.onItemSelected(game.ownedItems[size_t(r.selectedItem)]);
}
