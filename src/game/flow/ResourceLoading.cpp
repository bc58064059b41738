// Which files are read when, and which loaded textures, models and sounds
// outlive a level change: the persistent set at start-up, a level with its
// script and missing resources, a reload, and extra sets other screens ask for.
#include <game/Game.h>

#include <engine/core/StringTable.h>
#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundRegistry.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <cstdio>
#include <stdexcept>

namespace {


struct PersistentSoundFile {
    int32_t PersistentSounds::*slot;
    const char* file;
};

// In queue order.
constexpr PersistentSoundFile kPersistentSoundFiles[] = {
    {&PersistentSounds::cursor_move, "sounds/kv_cursor_move.vag"},
    {&PersistentSounds::cursor_select, "sounds/kv_cursor_select.vag"},
    {&PersistentSounds::cursor_error, "sounds/kv_cursor_error.vag"},
    {&PersistentSounds::menu_close, "sounds/kv_menu_close.vag"},
    {&PersistentSounds::instr, "sounds/kv_instr.vag"},
    {&PersistentSounds::go_to_bed, "sounds/kv_go_to_bed.vag"},
    {&PersistentSounds::no, "sounds/kv_no.vag"},
    {&PersistentSounds::dream, "sounds/kv_dream.vag"},
    {&PersistentSounds::teleport_world, "sounds/kv_teleport_world.vag"},
    {&PersistentSounds::step, "sounds/kv_step.vag"},
    {&PersistentSounds::step_carpet, "sounds/kv_step_carpet.vag"},
    {&PersistentSounds::effect_get, "sounds/kv_effect_get.vag"},
    {&PersistentSounds::effect_equip, "sounds/kv_effect_equip.vag"},
    {&PersistentSounds::effect_unequip, "sounds/kv_effect_unequip.vag"},
    {&PersistentSounds::pinch_cheek, "sounds/kv_pinch_cheek.vag"},
    {&PersistentSounds::door_open, "sounds/kv_door_open.vag"},
    {&PersistentSounds::door_close, "sounds/kv_door_close.vag"},
    {&PersistentSounds::door_locked, "sounds/door_locked.vag"},
    {&PersistentSounds::bed_boing, "sounds/bed_boing.vag"},
    {&PersistentSounds::muri, "sounds/kv_muri.vag"},
    {&PersistentSounds::transform, "sounds/kv_transform.vag"},
    {&PersistentSounds::untransform, "sounds/kv_untransform.vag"},
    {&PersistentSounds::lay_egg, "sounds/kv_lay_egg.vag"},
};

struct UiTextureFile {
    const char* file;
    int32_t page;
};
constexpr UiTextureFile kUiTextures[] = {
    {"inst_screen_text.tim", 28}, {"sefa.tim", 29}, {"korum_ui.tim", 30}};
constexpr const char* kPlayerModels[] = {"sefa.fm", "sefa_snowman.fm", "sefa_yukionna.fm", "sefa_chair.fm"};

LoadRequest request(const char* name, CDLoader::RequestKind kind, void* target = nullptr) {
    LoadRequest r;
    r.name = name;
    r.kind = kind;
    r.target = target;
    return r;
}

LoadRequest cachedTextureRequest(const eastl::string& name, int32_t page, bool persistent) {
    LoadRequest r;
    r.name = name;
    r.kind = CDLoader::RequestKind::Texture;
    r.texturePage = page;
    r.persistent = persistent;
    return r;
}

LoadRequest cachedModelRequest(const eastl::string& name, bool persistent) {
    LoadRequest r;
    r.name = name;
    r.kind = CDLoader::RequestKind::Model;
    r.persistent = persistent;
    return r;
}

int32_t filesToLoad(const CDLoader& loader) {
    int32_t count = 0;
    for (const LoadRequest& r : loader.queue)
        if (r.kind != CDLoader::RequestKind::Callback) ++count;
    return count;
}

template <class Map>
void claim(Map& map, const eastl::vector<HashedString>& names, int32_t delta) {
    for (const HashedString& name : names) {
        const auto it = map.find(name.id.hash);
        if (it != map.end()) it->second.useCount += delta;
    }
}

// What loading and reloading a level share: the game in its loading state,
// the old level cleared, and the read of the new one queued. A level without
// a file is reported and leaves an empty level without a name (a cleared
// level must not pass for the one asked for); false then.
bool clearLevelAndQueueRead(Game& game, StringHash levelId) {
    game.initialLoadPending = false;
    game.gameState = GameState::Loading;
    std::printf("[ALLOC] heap before level clear: %d\n", 0);
    game.level = Level();
    std::printf("[ALLOC] heap after level clear: %d\n", 0);
    game.level.id = StringHash();
    const auto file = game.levelFileNames.find(levelId.hash);
    if (file == game.levelFileNames.end()) {
        std::printf("\x1b[31m[ERROR] Don't have a filename for level: %s\x1b[0m\n",
                    levelId.text ? levelId.text : StringHash::nameOf(levelId.hash));
        return false;
    }
    game.cdLoader.queueRequest(request(file->second.c_str(), CDLoader::RequestKind::Level, &game.level));
    return true;
}

}  // namespace

void Game::startLoading() {
    std::printf("FILES TO LOAD: %d\n", filesToLoad(cdLoader));
    cdLoader.processNextFileToLoad();
}

void Game::requireIdleLoader() const {
    if (!cdLoader.queue.empty()) throw std::runtime_error("Another loading is in progress!");
}

void Game::loadPersistentResources() {
    requireIdleLoader();
    std::printf("[ALLOC] heap before first load: %d\n", 0);
    cdLoader.queueRequest(request("strings.edt", CDLoader::RequestKind::Strings));
    LoadRequest fontTexture = request("font.tim", CDLoader::RequestKind::Texture, &font.texture);
    fontTexture.texturePage = 31;
    cdLoader.queueRequest(std::move(fontTexture));
    cdLoader.queueFont("fontm.fnt", 9, &fontM);
    cdLoader.queueFont("font.fnt", 8, &font);
    cdLoader.queueFont("fonti.fnt", 9, &fontI);
    cdLoader.queueFont("fonth.fnt", 9, &fontH);
    cdLoader.queueCallback([this] {
        // One texture serves all four fonts.
        fontM.texture = font.texture;
        fontI.texture = font.texture;
        fontH.texture = font.texture;
        defaultFont = &fontM;
        std::printf("[ALLOC] heap after fonts: %d\n", 0);
    });
    for (const UiTextureFile& ui : kUiTextures)
        cdLoader.queueRequest(cachedTextureRequest(ui.file, ui.page, true));
    cdLoader.queueCallback([] { std::printf("[ALLOC] heap before models/anims: %d\n", 0); });
    for (const char* model : kPlayerModels) cdLoader.queueRequest(cachedModelRequest(model, true));
    cdLoader.queueRequest(request("sefa.anm", CDLoader::RequestKind::Animations, &playerAnimations));
    cdLoader.queueRequest(request("tori.anm", CDLoader::RequestKind::Animations, &toriAnimations));
    cdLoader.queueCallback([] { std::printf("[ALLOC] heap after models/anims: %d\n", 0); });
    loadPersistentSounds();
    cdLoader.queueCallback([] {});
    cdLoader.queueCallback([this] {
        std::printf("Initial load done\n-----\n");
        initialLoadDone = true;
    });
    startLoading();
}

void Game::loadPersistentSounds() {
    for (const PersistentSoundFile& sound : kPersistentSoundFiles)
        cdLoader.queueSound(sound.file, std::char_traits<char>::length(sound.file), &(sounds.*sound.slot));
}

void Game::loadNewLevel(StringHash levelId) {
    requireIdleLoader();
    claim(resourceCache.textures, level.textureNames, -1);
    claim(resourceCache.models, level.modelNames, -1);
    evictUnusedSounds();
    if (!clearLevelAndQueueRead(*this, levelId)) return;
    cdLoader.queueCallback([this, levelId] { finishLevelLoad(levelId); });
    startLoading();
}

void Game::finishLevelLoad(StringHash levelId) {
    level.id = levelId;
    replaceLevelScript(levelId);
    levelScript->loadResources(*this);

    // Claims before eviction: what the old and the new level share stays.
    // What this load reads enters the cache already claimed by the loader.
    claim(resourceCache.textures, level.textureNames, +1);
    claim(resourceCache.models, level.modelNames, +1);
    evictUnusedTextures();
    evictUnusedModels();

    for (const HashedString& name : level.textureNames)
        if (!resourceCache.textures.count(name.id.hash))
            cdLoader.queueRequest(cachedTextureRequest(name.text, VramManager::kAutomaticPage, false));
    cdLoader.queueCallback([this] { level.relocateTextures(vramManager); });
    for (const HashedString& name : level.modelNames)
        if (!resourceCache.models.count(name.id.hash))
            cdLoader.queueRequest(cachedModelRequest(name.text, false));
    for (const HashedString& name : pendingSounds)
        if (!resourceCache.sounds.count(name.id.hash))
            cdLoader.queueSound(name.text.c_str(), name.text.size(), nullptr);
    pendingSounds.clear();
    cdLoader.queueCallback([] { std::printf("Load done\n-----\n"); });
}

void Game::reloadLevel() {
    requireIdleLoader();
    const StringHash levelId = level.id;
    if (!clearLevelAndQueueRead(*this, levelId)) return;
    cdLoader.queueCallback([this, levelId] {
        level.id = levelId;
        replaceLevelScript(levelId);
        level.relocateTextures(vramManager);
        std::printf("Reload done\n-----\n");
    });
    startLoading();
}

void Game::loadNewResources(eastl::function<void()> callback) {
    requireIdleLoader();
    // Queued as a copy: the request keeps its own function, so a callback
    // that calls loadNewResources again and replaces this member does not
    // destroy the function that is running.
    resourcesLoadedCallback = std::move(callback);

    claim(resourceCache.textures, pendingTextures, +1);
    claim(resourceCache.models, pendingModels, +1);

    eastl::vector<HashedString> readTextures, readModels;
    for (const HashedString& name : pendingTextures)
        if (!resourceCache.textures.count(name.id.hash)) {
            cdLoader.queueRequest(cachedTextureRequest(name.text, VramManager::kAutomaticPage, false));
            readTextures.push_back(name);
        }
    for (const HashedString& name : pendingModels)
        if (!resourceCache.models.count(name.id.hash)) {
            cdLoader.queueRequest(cachedModelRequest(name.text, false));
            readModels.push_back(name);
        }
    for (const HashedString& name : pendingSounds)
        if (!resourceCache.sounds.count(name.id.hash))
            cdLoader.queueSound(name.text.c_str(), name.text.size(), nullptr);
    // No level claims what is read here: it lives until a level load finds
    // it unclaimed, unless that level lists it too.
    if (!readTextures.empty() || !readModels.empty())
        cdLoader.queueCallback([this, readTextures = std::move(readTextures), readModels = std::move(readModels)] {
            claim(resourceCache.textures, readTextures, -1);
            claim(resourceCache.models, readModels, -1);
        });

    if (!pendingSong.empty() && pendingSong != loadedSong.name) {
        // Detaching the module stops what plays it.
        trackerMusicPlayer.setModule(nullptr);
        music.waitingForBuild = false;
        loadedSong.name.clear();
        loadedSong.module.reset();
        loadedSong.build.cancel();
        cdLoader.queueRequest(request(pendingSong.c_str(), CDLoader::RequestKind::Song, &loadedSong));
        if (levelStarted) cdLoader.queueCallback([this] { playLoadedSong(); });
    }
    cdLoader.queueCallback([] { std::printf("Gameplay load done\n-----\n"); });
    if (resourcesLoadedCallback) cdLoader.queueCallback(resourcesLoadedCallback);

    // Emptied before the loader runs: what the callbacks queue for the next
    // load is not wiped by this one.
    pendingTextures.clear();
    pendingModels.clear();
    pendingSounds.clear();
    pendingSong.clear();
    startLoading();
}

void Game::replaceLevelScript(StringHash levelId) {
    eastl::unique_ptr<LevelScript> script = levelScriptFactory ? levelScriptFactory(*this, levelId) : nullptr;
    // A level without a script of its own runs by the game's default rules.
    if (!script) script = createPlainLevelScript(*this, levelId);
    if (script.get() != levelScript.get()) levelScript = std::move(script);
}

void Game::evictUnusedTextures() {
    auto& textures = resourceCache.textures;
    for (auto it = textures.begin(); it != textures.end();) {
        if (!it->second.persistent && it->second.useCount <= 0) {
            if (resourceCache.evictTexture) resourceCache.evictTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

void Game::evictUnusedModels() {
    auto& models = resourceCache.models;
    for (auto it = models.begin(); it != models.end();) {
        if (!it->second.persistent && it->second.useCount <= 0)
            it = models.erase(it);
        else
            ++it;
    }
}

void Game::evictUnusedSounds() {
    auto& cached = resourceCache.sounds;
    for (auto it = cached.begin(); it != cached.end();) {
        if (!it->second.persistent && it->second.useCount <= 0) {
            // A handle someone kept now plays nothing rather than a sound
            // the cache no longer holds.
            unregisterSound(it->second.handle);
            it = cached.erase(it);
        } else {
            ++it;
        }
    }
}
