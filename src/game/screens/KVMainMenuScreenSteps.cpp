// The title screen and the instruction pages in the running game: the menu's
// files and music, the sounds of the reactions, and what follows the pages.
#include "KVMainMenuScreen.h"

#include "MenuSound.h"

#include <game/Game.h>

#include <game/actions/ActionListBuilder.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/SoundRegistry.h>

#include <cstring>

namespace {

// These names are hashed for the cache lookups, so the same string must queue a load in onEnter,
// find the loaded entry and release it in releaseMenuFiles.
constexpr const char* kLogoFile = "kv_main_menu_logo.tim";
constexpr const char* kMenuFile = "kv_main_menu.tim";
constexpr const char* kMainMenuMusicFile = "sounds/kv_main_menu.vag";
constexpr const char* kInstructionsFile = "inst_screen_text.tim";
// The menu music fades in over ten seconds.
constexpr int32_t kMusicFadeIn = 40960;

// Returns a pointer into the cache's entry, or null when the file is not loaded; releaseMenuFiles
// clears the screen's pointers when it erases those entries.
const TextureInfo* cachedTexture(Game& game, const char* name) {
    auto it = game.resourceCache.textures.find(hashName(name));
    return it == game.resourceCache.textures.end() ? nullptr : &it->second.texture;
}

void addPending(eastl::vector<HashedString>& list, const char* name) {
    list.push_back(HashedString(name, std::strlen(name)));
}

// The title's own files are needed by nothing after it: their video memory,
// cache entries and the music's sound buffer are given back as the game starts.
void releaseMenuFiles(Game& game, KVMainMenuScreen& screen) {
    ResourceCache& cache = game.resourceCache;
    for (const char* name : {kLogoFile, kMenuFile}) {
        auto it = cache.textures.find(hashName(name));
        if (it == cache.textures.end()) continue;
        CachedTexture& entry = it->second;
        // Each user holds one count; the texture leaves video memory and the cache only once no
        // user is left and the entry is not persistent.
        --entry.useCount;
        if (entry.useCount > 0 || entry.persistent) continue;
        cache.evictTexture(entry.texture);
        cache.textures.erase(it);
    }
    screen.logoTexture = nullptr;
    screen.menuTexture = nullptr;
    stopVoice(screen.musicVoice);
    screen.musicVoice = -1;
    auto sound = cache.sounds.find(hashName(kMainMenuMusicFile));
    // The music buffer is dropped under the same rule, and the audio manager is asked to release
    // it only when one exists and the handle is not 0.
    if (sound != cache.sounds.end() && sound->second.useCount <= 0 && !sound->second.persistent) {
        if (::audioManager && sound->second.handle != 0)
            ::audioManager->releaseSoundFile(registeredSoundPath(sound->second.handle));
        cache.sounds.erase(sound);
    }
}

}  // namespace

void KVMainMenuScreen::onEnter(Game& game) {
    // The pages (and the mini-game prompt) draw from the instruction picture,
    // which the persistent load keeps in the cache.
    instructionsTexture = cachedTexture(game, kInstructionsFile);
    // Shuffled on every entry, so each visit dissolves in a new order; update frees the order
    // again when the pages finish.
    shuffleDissolveCells();
    // From the Instructions item the title's files and music are neither loaded nor touched: the
    // pages start at once from black.
    if (instructionsOnly) {
        startPages();
        playMenuSound(game.sounds.instr);
        cursor = 0;
        return;
    }
    // The start-up path resets the record to the title before its files are queued.
    state = Title;
    cursor = 0;
    page = 0;
    dissolve = Fixed();
    dissolving = false;
    addPending(game.pendingTextures, kLogoFile);
    addPending(game.pendingTextures, kMenuFile);
    addPending(game.pendingSounds, kMainMenuMusicFile);
    // The callback runs once the queued files are loaded and reaches the screen through
    // game.mainMenu.
    Game* g = &game;
    game.loadNewResources([g] {
        KVMainMenuScreen& screen = g->mainMenu;
        screen.logoTexture = cachedTexture(*g, kLogoFile);
        screen.menuTexture = cachedTexture(*g, kMenuFile);
        auto music = g->resourceCache.sounds.find(hashName(kMainMenuMusicFile));
        // A music file that is missing from the cache gives handle 0.
        const int32_t handle = music == g->resourceCache.sounds.end() ? 0 : music->second.handle;
        screen.musicVoice = playMenuSound(handle);
        // Volume rises from 0 to full over kMusicFadeIn.
        setVoiceFade(screen.musicVoice, true, 0, kFullVolume, kMusicFadeIn);
    });
}

void KVMainMenuScreen::handleInput(Game& game) {
    switch (react(ScreenPad::read())) {
        case Reaction::CursorMoved: playMenuSound(game.sounds.cursor_move); break;
        case Reaction::Refused: playMenuSound(game.sounds.cursor_error); break;
        case Reaction::PagesStarted:
            // Leaving the title for the pages cuts the menu music before the page sound plays.
            stopVoice(musicVoice);
            playMenuSound(game.sounds.instr);
            break;
        case Reaction::PageLeft:
        case Reaction::None: break;
    }
}

void KVMainMenuScreen::update(Game& game, Fixed dt) {
    switch (advance(dt)) {
        case Event::PageEntering: playMenuSound(game.sounds.instr); break;
        case Event::PagesFinished:
            dissolveCells.clear();
            if (instructionsOnly) {
                // Back to play behind a black screen (fade level 255) with control off; the action
                // list fades in over one second and only then gives control back.
                game.playerControl = false;
                game.gameState = GameState::Gameplay;
                game.screenFade.level = 255;
                Game* g = &game;
                actions::ActionListBuilder builder(game, kReturnToGameplayList);
                builder.screenFadeIn(Fixed::one()).doFunc([g] { g->playerControl = true; });
                Game::playActionList(builder.takeList());
            } else {
                // The title's files are released before the level switch, since nothing after the
                // title uses them.
                releaseMenuFiles(game, *this);
                game.switchLevel(StringHash("korum"), StringHash(), false);
            }
            break;
        case Event::None: break;
    }
}
