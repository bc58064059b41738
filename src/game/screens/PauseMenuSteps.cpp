// The pause menu's input in the running game: its sounds, photo mode, the
// return to play and the item handed to the game.
#include "PauseMenu.h"

#include "MenuSound.h"

#include <game/Game.h>
#include <game/items/ItemTexts.h>

#include <cstdio>

namespace {

// Where the cursor went shows in the log: a run driven from outside moves it
// by what it reads there, not by counting presses a busy machine may drop.
void reportCursor(const PauseMenu& menu, const Game& game) {
    if (menu.page == PauseMenu::MainPage) {
        std::printf("Pause menu: cursor on %s\n", menu.cursor == PauseMenu::EffectsEntry ? "Effects" : "Photo mode");
    } else if (menu.page == PauseMenu::ItemPage && menu.cursor >= 0 && size_t(menu.cursor) < game.ownedItems.size()) {
        const eastl::string_view name = itemText(game.ownedItems[size_t(menu.cursor)], false);
        std::printf("Pause menu: cursor on %.*s\n", int(name.size()), name.data());
    }
}

}  // namespace

void PauseMenu::handleInput(Game& game) {
    const int32_t pageBefore = page;
    const int32_t cursorBefore = cursor;
    const Reaction r = react(ScreenPad::read(), int32_t(game.ownedItems.size()));
    if (!r.resume && (page != pageBefore || cursor != cursorBefore)) reportCursor(*this, game);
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
