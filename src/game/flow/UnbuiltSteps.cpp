// Steps the frame calls whose own code lives with another concern and has
// not been written yet. Each does nothing; a concern that defines one of them
// deletes its line here.
#include <game/Game.h>

void Game::updateLevelTransition() {}
void Game::switchLevel(StringHash, StringHash, bool) {}
void Game::teleportToSpawn(StringHash) {}
void Game::spawnPlayer(StringHash) {}
// Only what the start-up needs to reach the main menu.
void Game::initGameplay() {
    const auto ui = resourceCache.textures.find(hashName("korum_ui.tim"));
    if (ui != resourceCache.textures.end()) uiTexture = ui->second.texture;
    configureDialogueBox(dialogueBox, SoundHandle(sounds.cursor_move));
    configurePhotoHelpBox(photoHelpBox);
    gameInitialized = true;
    gameState = GameState::MainMenu;
    level = Level();
    previousLevel = StringHash();
    mainMenu.onEnter(*this);
}
void Game::updatePlayer(Fixed) {}

void Game::processPromptInput() {}
void Game::drawPromptPanel() {}

void Game::playGetOutOfBedCutscene() {}
void Game::playStandUpCutscene() {}
void Game::playSitDownCutscene() {}
void Game::playTransformCutscene(bool) {}
void Game::playerPinchCheekCutscene() {}
void Game::playPickupEggCutscene(StringHash) {}
void Game::playLayEggCutscene() {}
void Game::playKalimbaExitCutscene() {}

void ZiboScreen::update(Game&, Fixed) {}
void ZiboScreen::draw(Game&) {}
