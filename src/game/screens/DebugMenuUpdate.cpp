// The in-game debug menu: its pages drawn over any game state, acting on the
// pad input the frame driver collected for it.
#include "DebugDumps.h"

#include <game/Game.h>
#include <game/render/ScreenPackets.h>

#include <characters/actions/PlayingActionLists.h>
#include <engine/debug/DebugDraw.h>
#include <engine/debug/DebugMenu.h>
#include <engine/draw2d/Font.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/view/Fog.h>
#include <pc/gpu/PsxGpu.h>

#include <cstring>

using namespace gpuprim;

namespace {


// Draws one menu line and returns drawEntry's result. The callers act only on the frame it returns
// true, which makes each entry both a label and a button.
bool entry(DebugMenu& menu, const char* text, uint32_t colour = DebugMenu::kWhite) {
    return menu.drawEntry(text, std::strlen(text), colour);
}
bool toggle(DebugMenu& menu, const char* text, bool* value) { return menu.drawToggle(text, std::strlen(text), value); }

// The screen at half brightness under the menu's lines.
void darkenScreen(const Font* font) {
    // The plain draw mode has blending bits 0, and with a black semi-transparent rectangle that
    // halves every pixel under it.
    screen::chainWord(screen::kDrawModePlain);
    screen::chainRectangle(0, 0, screen::kWidth, screen::kHeight, 0, true);
    // Switches back to the font's texture page, undithered, so the menu text drawn after this
    // samples the font. With no font, nothing is switched back.
    if (font) screen::chainWord(drawMode(gp0::DrawModeWord{font->texture.tpage}.dithered(false)));
}

// Every entry is drawn on every frame. An action runs only on the frame its entry or toggle
// reports a press.
void mainPage(Game& game, DebugMenu& menu) {
    if (entry(menu, "Dump debug info")) {
        DebugStateDump s;
        s.levelName = game.level.id.name();
        s.gameState = int32_t(game.gameState);
        s.camera.position = game.camera.position;
        s.camera.rotation[0] = game.camera.pitch;
        s.camera.rotation[1] = game.camera.yaw;
        s.playerPosition = game.player.position;
        s.playerYaw = game.player.yaw;
        printStateDump(s);
    }
    if (entry(menu, "Dump interact list")) {
        auto list = playingActionLists.find(StringHash(KVMainMenuScreen::kReturnToGameplayList));
        if (list != playingActionLists.end()) list->second.dump(0, false);
    }
    if (entry(menu, "Level select")) menu.page = DebugMenu::LevelSelect;
    if (entry(menu, "Spawn select")) menu.page = DebugMenu::SpawnSelect;
    const bool hasCameras = !game.level.cameras.empty();
    // With no level cameras the entry is drawn grey and pressing it does nothing.
    if (entry(menu, "Camera select", hasCameras ? DebugMenu::kWhite : DebugMenu::kGrey) && hasCameras)
        menu.page = DebugMenu::CameraSelect;
    if (entry(menu, "Dump save info")) printSaveDump(game.saveData);
    if (entry(menu, "Dump SPU info")) printSoundMemoryDump();
    toggle(menu, "Collision", &game.collisionEnabled);
    // Turning follow on turns the free camera off and sets both yaws to the player's, so the
    // follow camera starts from the player's facing.
    if (toggle(menu, "Camera follow", &game.followCamera.active) && game.followCamera.active) {
        game.freeCameraActive = false;
        game.followCamera.yaw = game.player.yaw;
        game.camera.yaw = game.player.yaw;
    }
    toggle(menu, "Fog", &fogEnabled);
    toggle(menu, "Debug drawing", &game.debugOverlayEnabled);
}

// Lists each known level file by hash name and marks the loaded level with " (*)". Choosing a
// level switches to it at its "NextLevelDefaultSpawn" spawn and closes the menu.
void levelPage(Game& game, DebugMenu& menu) {
    for (const auto& [hash, file] : game.levelFileNames) {
        const bool current = game.level.id.hash == hash;
        if (!debugPrintLine(menu, "%s%s", StringHash::nameOf(hash), current ? " (*)" : "")) continue;
        game.switchLevel(StringHash(hash), StringHash("NextLevelDefaultSpawn"), false);
        menu.open = false;
    }
}

void spawnPage(Game& game, DebugMenu& menu) {
    for (const Spawner& spawn : game.level.spawners)
        if (entry(menu, spawn.tag.name())) game.spawnPlayer(spawn.tag);
}

// Choosing a camera turns off both the follow and the free camera, then copies the pose of the
// first level camera with the same tag. When two cameras share a tag, either entry therefore moves
// to the first of them.
void cameraPage(Game& game, DebugMenu& menu) {
    for (const LevelCamera& camera : game.level.cameras) {
        if (!entry(menu, camera.tag.name())) continue;
        game.followCamera.active = false;
        game.freeCameraActive = false;
        for (const LevelCamera& first : game.level.cameras) {
            if (!(first.tag == camera.tag)) continue;
            game.camera.position = first.transform.position;
            game.camera.pitch = first.transform.rotation[0];
            game.camera.yaw = first.transform.rotation[1];
            break;
        }
    }
}

}  // namespace

// Runs only while the menu is open. Each frame it starts the menu, darkens the screen, draws the
// current page (which counts entryCount as it goes), wraps the cursor, then handles the back
// press.
void Game::updateDebugMenu() {
    DebugMenu& menu = debugMenu;
    if (!menu.open) return;
    menu.beginFrame();
    darkenScreen(menu.font);
    // The page is read before it is drawn, so a choice that switches pages this frame does not
    // change how Back is handled below.
    const int32_t shownPage = menu.page;
    switch (shownPage) {
        case DebugMenu::MainPage: mainPage(*this, menu); break;
        case DebugMenu::LevelSelect: levelPage(*this, menu); break;
        case DebugMenu::SpawnSelect: spawnPage(*this, menu); break;
        case DebugMenu::CameraSelect: cameraPage(*this, menu); break;
        default: break;
    }
    // Wraps the cursor using the count from this frame's draw: moving past the last entry goes to
    // 0, and moving above the first goes to the last. With no entries the cursor is 0.
    if (menu.cursor >= menu.entryCount) menu.cursor = 0;
    if (menu.cursor < 0) menu.cursor = menu.entryCount - 1;
    // The Triangle of the opening combination does not close the menu again.
    if (menu.backPressed && !debugMenuToggled) {
        if (shownPage == DebugMenu::MainPage) {
            menu.open = false;
        } else {
            menu.page = DebugMenu::MainPage;
            menu.cursor = 0;
        }
    }
    // The presses are cleared so that each one acts on one frame only.
    menu.selectPressed = false;
    menu.backPressed = false;
}
