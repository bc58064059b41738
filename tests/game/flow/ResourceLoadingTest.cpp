// What the game reads when, and what stays resident: the persistent set at
// start-up, level loads with their reference counts and eviction, reloads,
// extra sets, the song hand-over and the busy guard, on the demo data.
#include <GameHarness.h>

#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/SoundRegistry.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The lines of the log that say what was read and how far loading got.
std::vector<std::string> loadLines(const GameHarness& harness) {
    // A line is kept if it starts with a read, the file count or an allocation report, if it is
    // exactly the separator, or if it contains "done" anywhere. That last rule lets "Initial load
    // done", "Load done" and "Reload done" all through. Order is kept so a test can compare a
    // whole load's sequence at once.
    std::vector<std::string> out;
    for (const std::string& line : harness.logLines())
        if (line.rfind("[!] Load ", 0) == 0 || line.rfind("FILES TO LOAD", 0) == 0 || line.rfind("[ALLOC]", 0) == 0 ||
            line.find("done") != std::string::npos || line == "-----")
            out.push_back(line);
    return out;
}

// How many times each file was read, by disc name.
std::map<std::string, int> reads(const GameHarness& harness) {
    std::map<std::string, int> out;
    for (const std::string& line : harness.logLines()) {
        // from + 6 skips the six characters of " from ", so "[!] Load texture from font.tim"
        // counts one read of "font.tim"; a read line without " from " is not counted.
        const auto from = line.find(" from ");
        if (line.rfind("[!] Load ", 0) == 0 && from != std::string::npos) ++out[line.substr(from + 6)];
    }
    return out;
}

int useCount(Game& game, const char* texture) {
    const auto it = game.resourceCache.textures.find(hashName(texture));
    // -100 stands for a texture not in the cache at all, which tests keep apart from a resident
    // texture whose count is 0, such as an extra resource loaded outside any level.
    return it == game.resourceCache.textures.end() ? -100 : it->second.useCount;
}

// The seven textures the house level lists; after loading korum each is expected at a use count of
// 1.
const std::vector<std::string> kHouseTextures = {"korum_floor.tim", "korum_wall.tim", "korum_wood.tim",
                                                 "korum_fabric.tim", "korum_tv.tim", "korum_door.tim",
                                                 "korum_glow.tim"};
// The block world's own textures, read in this order when korum_bw loads.
const std::vector<std::string> kBlockTextures = {"textures/korum_bw/ground.tim", "textures/korum_bw/wood.tim",
                                                 "textures/korum_bw/cloth.tim"};

// The block world's script also uses the house's wood, as a script may add a
// texture of its own to its level's list.
class SharingScript : public LevelScript {
public:
    using LevelScript::LevelScript;
    // Runs during the level load, so the wood gains a use from korum_bw and is not evicted when
    // the house goes; 14 is the length of the name.
    void loadResources(Game& owner) override {
        owner.level.textureNames.push_back(HashedString("korum_wood.tim", 14));
    }
};

// Given to levelScriptFactory, so only korum_bw gets the sharing script and every other level gets
// a plain LevelScript.
eastl::unique_ptr<LevelScript> sharingFactory(Game& game, StringHash level) {
    if (level == StringHash("korum_bw")) return eastl::make_unique<SharingScript>(game);
    return eastl::make_unique<LevelScript>(game);
}

class ResourceLoadingTest : public ::testing::Test {
protected:
    // prepare() runs the start-up load, so every fixture test begins with the persistent set
    // resident.
    void SetUp() override { harness.prepare(); }

    void load(const char* level) {
        // Clearing first means loadLines and reads see only the lines this one load writes.
        harness.clearLog();
        harness.capturing([&] { game().loadNewLevel(StringHash(level)); });
    }

    Game& game() { return harness.game(); }

    GameHarness harness;
};

}  // namespace

// Uses its own harness rather than the fixture so the log still holds every line of the start-up
// load.
TEST(PersistentLoad, ReadsThePersistentSetInQueueOrderAndEndsWithInitialLoadDone) {
    GameHarness harness;
    harness.prepare();
    std::vector<std::string> expected = {
        "[ALLOC] heap at start: 0",
        "[ALLOC] heap before first load: 0",
        "FILES TO LOAD: 38",
        "[!] Load strings from strings.edt",
        "[!] Load texture from font.tim",
        "[!] Load font from fontm.fnt",
        "[!] Load font from font.fnt",
        "[!] Load font from fonti.fnt",
        "[!] Load font from fonth.fnt",
        "[ALLOC] heap after fonts: 0",
        "[!] Load texture from inst_screen_text.tim",
        "[!] Load texture from sefa.tim",
        "[!] Load texture from korum_ui.tim",
        "[ALLOC] heap before models/anims: 0",
        "[!] Load ??? from sefa.fm",
        "[!] Load ??? from sefa_snowman.fm",
        "[!] Load ??? from sefa_yukionna.fm",
        "[!] Load ??? from sefa_chair.fm",
        "[!] Load animations from sefa.anm",
        "[!] Load animations from tori.anm",
        "[ALLOC] heap after models/anims: 0",
    };
    // The sounds are read last; the 38 files are 1 strings file + 1 font texture + 4 fonts + 3 UI
    // textures + 4 models + 2 animation sets + 23 sounds.
    for (const char* sound : {"kv_cursor_move", "kv_cursor_select", "kv_cursor_error", "kv_menu_close", "kv_instr",
                              "kv_go_to_bed", "kv_no", "kv_dream", "kv_teleport_world", "kv_step", "kv_step_carpet",
                              "kv_effect_get", "kv_effect_equip", "kv_effect_unequip", "kv_pinch_cheek",
                              "kv_door_open", "kv_door_close", "door_locked", "bed_boing", "kv_muri",
                              "kv_transform", "kv_untransform", "kv_lay_egg"})
        expected.push_back(std::string("[!] Load sound from sounds/") + sound + ".vag");
    expected.push_back("Initial load done");
    expected.push_back("-----");
    EXPECT_EQ(loadLines(harness), expected);

    Game& game = harness.game();
    EXPECT_TRUE(game.initialLoadDone);
    EXPECT_TRUE(game.cdLoader.queue.empty());
    // Finishing the initial load does not by itself leave the Loading state.
    EXPECT_EQ(game.gameState, GameState::Loading);
    // The four fonts share the one font texture.
    EXPECT_TRUE(game.font.texture.placed());
    EXPECT_EQ(game.fontM.texture.tpage, game.font.texture.tpage);
    EXPECT_EQ(game.fontH.texture.clut, game.font.texture.clut);
    EXPECT_EQ(defaultFont, &game.fontM);
    EXPECT_FALSE(game.playerAnimations.empty());
    EXPECT_FALSE(game.toriAnimations.empty());
    EXPECT_TRUE(game.extraAnimations.empty());
    // Every slot got its own handle.
    const int32_t* slots = &game.sounds.cursor_move;
    for (int i = 0; i < 23; ++i) EXPECT_GT(slots[i], 0) << "slot " << i;
    EXPECT_EQ(game.sounds.lay_egg, game.sounds.cursor_move + 22);

    // The UI textures and the player models stay for the whole run; the
    // font texture and the sounds live in their members, not in the cache.
    for (const char* name : {"inst_screen_text.tim", "sefa.tim", "korum_ui.tim"}) {
        ASSERT_TRUE(game.resourceCache.textures.count(hashName(name))) << name;
        EXPECT_TRUE(game.resourceCache.textures.at(hashName(name)).persistent) << name;
    }
    for (const char* name : {"sefa.fm", "sefa_snowman.fm", "sefa_yukionna.fm", "sefa_chair.fm"}) {
        ASSERT_TRUE(game.resourceCache.models.count(hashName(name))) << name;
        EXPECT_TRUE(game.resourceCache.models.at(hashName(name)).persistent) << name;
    }
    EXPECT_EQ(game.resourceCache.textures.count(hashName("font.tim")), 0u);
    EXPECT_TRUE(game.resourceCache.sounds.empty());
    // Checks that the low five bits of the UI texture's tpage equal 30, pinning where that texture
    // was placed.
    EXPECT_EQ(game.resourceCache.textures.at(hashName("korum_ui.tim")).texture.tpage & 0x1F, 30);
}

TEST_F(ResourceLoadingTest, ALevelLoadReadsTheLevelThenItsTexturesAndModels) {
    load("korum_bw");
    // The level file is read alone first, as the single file counted. Its textures and model are
    // read only after Level::load has parsed it, and after the sounds its script queues.
    EXPECT_EQ(loadLines(harness),
              (std::vector<std::string>{"[ALLOC] heap before level clear: 0", "[ALLOC] heap after level clear: 0",
                                        "FILES TO LOAD: 1", "[!] Load level from korum_bw.lvl",
                                        "[ALLOC] heap before Level::load: 0", "[ALLOC] heap after Level::load: 0",
                                        // The level's script queues its own sounds first.
                                        "[!] Load sound from sounds/kv_bw_music.vag",
                                        "[!] Load sound from sounds/kv_toilet.vag",
                                        "[!] Load texture from textures/korum_bw/ground.tim",
                                        "[!] Load texture from textures/korum_bw/wood.tim",
                                        "[!] Load texture from textures/korum_bw/cloth.tim",
                                        "[!] Load ??? from human2.fm", "Load done", "-----"}));
    EXPECT_EQ(game().gameState, GameState::Loading);
    EXPECT_EQ(game().level.id, StringHash("korum_bw"));
    ASSERT_NE(game().levelScript, nullptr);
    // Each block texture and the one model have a single use: the level now loaded.
    for (const std::string& name : kBlockTextures) EXPECT_EQ(useCount(game(), name.c_str()), 1) << name;
    EXPECT_EQ(game().resourceCache.models.at(hashName("human2.fm")).useCount, 1);
}

TEST_F(ResourceLoadingTest, GoingAToBToAKeepsWhatBothUseAndReadsItOnce) {
    // Set before the first load so both korum_bw loads in this test get the sharing script.
    game().levelScriptFactory = sharingFactory;

    load("korum");
    for (const std::string& name : kHouseTextures) EXPECT_EQ(useCount(game(), name.c_str()), 1) << name;
    // A copy of the wood's placement, compared after the switch to show it kept the same page
    // rather than being placed again.
    const TextureInfo wood = game().resourceCache.textures.at(hashName("korum_wood.tim")).texture;

    load("korum_bw");
    // Only korum_bw's own level file, textures and model appear among the reads.
    EXPECT_EQ(reads(harness), (std::map<std::string, int>{{"korum_bw.lvl", 1},
                                                          {"textures/korum_bw/ground.tim", 1},
                                                          {"textures/korum_bw/wood.tim", 1},
                                                          {"textures/korum_bw/cloth.tim", 1},
                                                          {"human2.fm", 1}}))
        << "the shared wood stays; nothing of the house is read";
    // The wood ends at 1: the house's use was given back and the block world's script added one.
    // The six house textures no level uses any more are gone from the cache.
    EXPECT_EQ(useCount(game(), "korum_wood.tim"), 1);
    for (const std::string& name : kHouseTextures)
        if (name != "korum_wood.tim") { EXPECT_EQ(useCount(game(), name.c_str()), -100) << name << " evicted"; }
    EXPECT_EQ(game().resourceCache.textures.at(hashName("korum_wood.tim")).texture.tpage, wood.tpage);

    // Returning reads korum.lvl and the six textures that were evicted, but not the wood.
    load("korum");
    std::map<std::string, int> expected{{"korum.lvl", 1}};
    for (const std::string& name : kHouseTextures)
        if (name != "korum_wood.tim") expected[name] = 1;
    EXPECT_EQ(reads(harness), expected) << "back in the house the wood is still resident";
    for (const std::string& name : kHouseTextures) EXPECT_EQ(useCount(game(), name.c_str()), 1) << name;
    for (const std::string& name : kBlockTextures) EXPECT_EQ(useCount(game(), name.c_str()), -100) << name;
    EXPECT_EQ(game().resourceCache.models.count(hashName("human2.fm")), 0u);
    // What never belongs to a level stays.
    for (const char* name : {"inst_screen_text.tim", "sefa.tim", "korum_ui.tim"})
        EXPECT_TRUE(game().resourceCache.textures.count(hashName(name))) << name;
    // The persistent chair model outlives both level changes.
    EXPECT_EQ(game().resourceCache.models.count(hashName("sefa_chair.fm")), 1u);
}

TEST_F(ResourceLoadingTest, EvictedTexturesGiveTheirVideoMemoryBack) {
    load("korum");
    int freed = 0;
    // Replaces the cache's eviction action with one that counts and still frees the space, so
    // freed is exactly the number of textures evicted.
    game().resourceCache.evictTexture = [&freed](const TextureInfo& texture) {
        ++freed;
        releaseTextureSpaceNew(texture);
    };
    load("korum_sw");
    // With the plain factory nothing is shared, so all seven house textures leave when the snow
    // world loads.
    EXPECT_EQ(freed, int(kHouseTextures.size()));
    // The house's space serves the snow world and then the house again.
    load("korum");
    // Its three textures and the ground tile set its script adds.
    EXPECT_EQ(freed, int(kHouseTextures.size() + 4));
    // Each house texture is placed again in the space the evictions freed.
    for (const std::string& name : kHouseTextures)
        EXPECT_TRUE(game().resourceCache.textures.at(hashName(name.c_str())).texture.placed()) << name;
}

TEST_F(ResourceLoadingTest, AReloadReadsOnlyTheLevelFileAndMakesAFreshScript) {
    load("korum");
    // Kept only to compare addresses; the old script is not used after the reload.
    const LevelScript* before = game().levelScript.get();
    harness.clearLog();
    harness.capturing([&] { game().reloadLevel(); });
    // Only korum.lvl is read. Below, the house textures stay at a count of 1, not 2, so the reload
    // does not add a second use.
    EXPECT_EQ(reads(harness), (std::map<std::string, int>{{"korum.lvl", 1}}));
    EXPECT_TRUE(harness.logged("Reload done\n-----\n"));
    EXPECT_EQ(game().level.id, StringHash("korum"));
    EXPECT_NE(game().levelScript.get(), before);
    for (const std::string& name : kHouseTextures) EXPECT_EQ(useCount(game(), name.c_str()), 1) << name;
}

TEST_F(ResourceLoadingTest, EveryEntryPointRefusesWhileTheLoaderIsBusyAndChangesNothing) {
    load("korum");
    // The four public ways to start a load, each tried against the same busy loader.
    const struct {
        const char* name;
        std::function<void(Game&)> call;
    } entries[] = {
        {"loadNewLevel", [](Game& g) { g.loadNewLevel(StringHash("korum_bw")); }},
        {"reloadLevel", [](Game& g) { g.reloadLevel(); }},
        {"loadNewResources", [](Game& g) { g.loadNewResources({}); }},
        {"loadPersistentResources", [](Game& g) { g.loadPersistentResources(); }},
    };
    for (const auto& entry : entries) {
        // A queued callback makes the loader busy. The state, a pending texture and the queue
        // entry are set so the test can see the refused call touches none of them.
        game().cdLoader.queueCallback([] {});
        game().gameState = GameState::Gameplay;
        game().pendingTextures.push_back(HashedString("korum_ui.tim", 12));
        // The call must fail with exactly this message, and the checks after it show the level,
        // its textures, the pending list and the queue were left as they were.
        EXPECT_EQ(errorOf([&] { entry.call(game()); }), "Another loading is in progress!") << entry.name;
        EXPECT_EQ(game().gameState, GameState::Gameplay) << entry.name;
        EXPECT_EQ(game().level.id, StringHash("korum")) << entry.name;
        EXPECT_FALSE(game().level.textureNames.empty()) << entry.name;
        EXPECT_EQ(game().pendingTextures.size(), 1u) << entry.name;
        EXPECT_EQ(game().cdLoader.queue.size(), 1u) << entry.name;
        // Emptying the queue and the pending list leaves the loader idle before the next entry
        // point is tried.
        game().cdLoader.queue.clear();
        game().pendingTextures.clear();
    }
}

TEST_F(ResourceLoadingTest, ALevelWithoutAFileLeavesNothingQueuedAndStillHasAScript) {
    load("korum");
    // korum_xx has no entry among the level file names, so the loader logs the error with its
    // colour codes and queues no file.
    load("korum_xx");
    EXPECT_TRUE(harness.logged("\x1b[31m[ERROR] Don't have a filename for level: korum_xx\x1b[0m"));
    EXPECT_FALSE(harness.logged("FILES TO LOAD"));
    EXPECT_TRUE(game().cdLoader.queue.empty());
    EXPECT_TRUE(game().level.textureNames.empty());
    EXPECT_TRUE(game().level.staticObjects.empty());
    // Even with no level data a script is made, and its Door trigger hook answers false.
    ASSERT_NE(game().levelScript, nullptr) << "the level start calls the script's hooks";
    EXPECT_FALSE(game().levelScript->onTriggerInteract(StringHash("Door")));
}

TEST_F(ResourceLoadingTest, ExtraResourcesAreReadOnceAndLiveUntilALevelLeavesThemUnclaimed) {
    // korum_ui.tim is already resident from the start-up load, so of the three pending names only
    // the menu texture and the menu sound are read, giving the count of 2.
    game().pendingTextures.push_back(HashedString("kv_main_menu.tim", 16));
    game().pendingTextures.push_back(HashedString("korum_ui.tim", 12));
    game().pendingSounds.push_back(HashedString("sounds/kv_main_menu.vag", 23));
    int called = 0;
    harness.clearLog();
    harness.capturing([&] { game().loadNewResources([&called] { ++called; }); });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(reads(harness)["kv_main_menu.tim"], 1);
    EXPECT_EQ(reads(harness)["korum_ui.tim"], 0) << "already resident";
    EXPECT_TRUE(harness.logged("FILES TO LOAD: 2\n"));
    EXPECT_TRUE(harness.logged("Gameplay load done\n-----\n"));
    // A texture loaded outside a level has a use count of 0; it stays until the next level load
    // evicts whatever no level claims.
    EXPECT_EQ(useCount(game(), "kv_main_menu.tim"), 0);
    EXPECT_TRUE(game().pendingTextures.empty());
    EXPECT_TRUE(game().pendingSounds.empty());
    ASSERT_TRUE(game().resourceCache.sounds.count(hashName("sounds/kv_main_menu.vag")));

    load("korum");
    EXPECT_EQ(useCount(game(), "kv_main_menu.tim"), -100) << "no level claims it";
    EXPECT_EQ(game().resourceCache.sounds.count(hashName("sounds/kv_main_menu.vag")), 0u);
    EXPECT_TRUE(game().resourceCache.textures.count(hashName("korum_ui.tim")));
}

TEST_F(ResourceLoadingTest, ASoundTheCacheLetGoOfPlaysNothing) {
    game().pendingSounds.push_back(HashedString("sounds/kv_main_menu.vag", 23));
    harness.capturing([&] { game().loadNewResources({}); });
    // The handle is kept past the eviction to show the sound registry, not only the cache, lets
    // the sound go.
    const int32_t handle = game().resourceCache.sounds.at(hashName("sounds/kv_main_menu.vag")).handle;
    ASSERT_TRUE(isSoundRegistered(handle));

    load("korum");
    EXPECT_FALSE(isSoundRegistered(handle));
    harness.clearLog();
    int voice = 0;
    // A handle that is no longer registered gives no voice (-1) and an error in the log.
    harness.capturing([&] { voice = playSFX(uint32_t(handle), 0, kFullVolume, false); });
    EXPECT_EQ(voice, -1);
    EXPECT_TRUE(harness.logged("[ERROR] playSFX: the sound was not loaded"));
    // The persistent slots play on.
    harness.capturing([&] { voice = playSFX(uint32_t(game().sounds.cursor_move), 0, kFullVolume, false); });
    // A persistent slot, never in the cache, still gets a voice after the level load.
    EXPECT_GE(voice, 0);
}

TEST_F(ResourceLoadingTest, WhatTheCompletionCallbackQueuesForTheNextLoadIsKept) {
    // The callback may replace itself while it runs; its own captures stay
    // alive to its end.
    std::string seen;
    const std::string marker = "kept alive";
    harness.capturing([&] {
        // marker is captured by value, so it lives inside the very callback object that the
        // callback replaces on its first line; seen matching it afterwards shows that copy was
        // still readable.
        game().loadNewResources([this, &seen, marker] {
            game().resourcesLoadedCallback = [] {};
            game().pendingTextures.push_back(HashedString("kv_main_menu.tim", 16));
            game().pendingSong = "music/korum.eds";
            seen = marker;
        });
    });
    EXPECT_EQ(seen, "kept alive");
    // The texture and song queued from inside the callback stay pending for the next load instead
    // of being cleared with this load's lists.
    ASSERT_EQ(game().pendingTextures.size(), 1u);
    EXPECT_EQ(game().pendingTextures[0].text, "kv_main_menu.tim");
    EXPECT_EQ(game().pendingSong, "music/korum.eds");
}

TEST_F(ResourceLoadingTest, ANewSongReplacesTheOldModuleAndStartsOnceTheLevelRuns) {
    // Marking the level as started lets the new song play as soon as its module is ready.
    game().levelStarted = true;
    game().pendingSong = "music/korum.eds";
    harness.capturing([&] { game().loadNewResources({}); });
    // The name is set when loadNewResources returns, but the module only after waitForSong.
    EXPECT_EQ(game().loadedSong.name, "music/korum.eds");
    harness.waitForSong();
    ASSERT_NE(game().loadedSong.module, nullptr);
    EXPECT_EQ(game().trackerMusicPlayer.getState(), TrackerMusicPlayer::Playing);
    const openmpt::module* first = game().loadedSong.module.get();
    EXPECT_TRUE(game().trackerMusicPlayer.usesModule(first));

    // The same song again leaves the music alone.
    game().pendingSong = "music/korum.eds";
    harness.clearLog();
    harness.capturing([&] { game().loadNewResources({}); });
    EXPECT_EQ(game().loadedSong.module.get(), first);
    EXPECT_FALSE(harness.logged("[!] Load song"));

    game().pendingSong.assign("music/korum_bw.eds");
    harness.capturing([&] { game().loadNewResources({}); });
    // As soon as the call returns, the player no longer refers to the old module, even before the
    // new one is ready.
    EXPECT_FALSE(game().trackerMusicPlayer.usesModule(first)) << "let go of before it went";
    EXPECT_EQ(game().loadedSong.name, "music/korum_bw.eds");
    harness.waitForSong();
    ASSERT_NE(game().loadedSong.module, nullptr);
    EXPECT_TRUE(game().trackerMusicPlayer.usesModule(game().loadedSong.module.get()));
    // The new song is read exactly once.
    EXPECT_EQ(reads(harness)["music/korum_bw.eds"], 1);
    // The player streams from the new module for a while without trouble.
    harness.step(5);
}

// Loading and reloading clear the level the same way: a level whose file is
// unknown leaves an empty level without a name either way.
TEST_F(ResourceLoadingTest, AReloadWithoutAFileLeavesNoLevelNamed) {
    load("korum");
    // Removing the file name makes the reload go down the same unknown-level path as loading
    // korum_xx.
    game().levelFileNames.erase(StringHash("korum").hash);
    harness.clearLog();
    harness.capturing([&] { game().reloadLevel(); });
    EXPECT_TRUE(harness.logged("[ERROR] Don't have a filename for level: korum"));
    // The level's id is the default StringHash, so no level is named after the failed reload.
    EXPECT_EQ(game().level.id, StringHash());
    EXPECT_TRUE(game().level.staticObjects.empty());
    EXPECT_TRUE(game().cdLoader.queue.empty());
}
