// Every loaded level gets a script: the factory's choice, and when the game
// calls a script's hooks while a level loads.
#include <GameHarness.h>

#include <game/levels/LevelScriptFactory.h>
#include <game/levels/blockworld/BlockWorldLevelScript.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <game/levels/snowworld/SnowWorldScript.h>

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

// Filled by HookRecordingScript and recordingFactory; the tests clear it and compare the order of
// its entries.
std::vector<std::string> hooks;

// Writes down each hook the game calls, and queues a file of its own.
class HookRecordingScript : public LevelScript {
public:
    using LevelScript::LevelScript;
    // Records when the game frees the script, so tests can place the destruction among the other
    // hooks.
    ~HookRecordingScript() override { hooks.push_back("destroyed"); }
    void onLevelStart() override { hooks.push_back("onLevelStart"); }
    void onLevelUnload() override { hooks.push_back("onLevelUnload"); }
    void onLevelStarted() override { hooks.push_back("onLevelStarted"); }
    void onPlayerSpawned() override { hooks.push_back("onPlayerSpawned"); }
    void loadResources(Game& owner) override {
        // Records whether the game has already stored this script in levelScript at the moment it
        // asks for files.
        hooks.push_back(owner.levelScript.get() == this ? "loadResources (stored)" : "loadResources (not stored)");
        // The queued callback also prints, so its place in the captured log can be compared with
        // the level's own file loads.
        owner.cdLoader.queueCallback([] {
            hooks.push_back("script's own request");
            std::printf("script's own request\n");
        });
    }
};

eastl::unique_ptr<LevelScript> recordingFactory(Game& game, StringHash) {
    // Logged before the script exists, so "created" marks when the game asks for a new script.
    hooks.push_back("created");
    return eastl::make_unique<HookRecordingScript>(game);
}

}  // namespace

TEST(LevelScriptFactory, TheHouseGetsItsOwnScript) {
    GameHarness harness;
    // The house id korum yields the house's script, which keeps a pointer to the game it was made
    // for.
    eastl::unique_ptr<LevelScript> script = createLevelScript(harness.game(), StringHash("korum"));
    ASSERT_NE(dynamic_cast<SefaHouseLevelScript*>(script.get()), nullptr);
    EXPECT_EQ(script->game, &harness.game());
}

TEST(LevelScriptFactory, EachDreamWorldGetsItsOwnScript) {
    GameHarness harness;
    eastl::unique_ptr<LevelScript> blocks = createLevelScript(harness.game(), StringHash("korum_bw"));
    ASSERT_NE(dynamic_cast<BlockWorldLevelScript*>(blocks.get()), nullptr);
    EXPECT_EQ(blocks->game, &harness.game());
    eastl::unique_ptr<LevelScript> snow = createLevelScript(harness.game(), StringHash("korum_sw"));
    ASSERT_NE(dynamic_cast<SnowWorldScript*>(snow.get()), nullptr);
    EXPECT_EQ(snow->game, &harness.game());
    // Another spelling of the id is not the world.
    EXPECT_EQ(dynamic_cast<SnowWorldScript*>(createLevelScript(harness.game(), StringHash("korum_sW")).get()),
              nullptr);
}

// Unknown ids, including one that merely starts like the house's, get a script that is not the
// house's and answers false to the interact and enter hooks.
TEST(LevelScriptFactory, ALevelWithoutAScriptOfItsOwnGetsOneThatHandlesNothing) {
    GameHarness harness;
    for (const char* level : {"somewhere_else", "korum_house"}) {
        eastl::unique_ptr<LevelScript> script = createLevelScript(harness.game(), StringHash(level));
        ASSERT_NE(script, nullptr) << level;
        EXPECT_EQ(dynamic_cast<SefaHouseLevelScript*>(script.get()), nullptr) << level;
        EXPECT_EQ(script->game, &harness.game()) << level;
        EXPECT_FALSE(script->onTriggerInteract(StringHash("Door"))) << level;
        EXPECT_FALSE(script->onTriggerEnter(StringHash("korum_bw"))) << level;
    }
}

TEST(LevelScriptFactory, ALevelLoadMakesTheScriptThenLetsItQueueItsFilesAheadOfTheLevels) {
    GameHarness harness;
    harness.prepare();
    Game& game = harness.game();
    game.levelScriptFactory = recordingFactory;
    hooks.clear();
    harness.clearLog();
    harness.capturing([&] { game.loadNewLevel(StringHash("korum")); });
    // loadNewLevel alone creates and stores the script, then calls loadResources, whose queued
    // callback runs within the same call. No start hook comes from it.
    EXPECT_EQ(hooks, (std::vector<std::string>{"created", "loadResources (stored)", "script's own request"}));
    const std::string& log = harness.log();
    EXPECT_LT(log.find("script's own request"), log.find("[!] Load texture from korum_floor.tim"))
        << "the script's files are read before the level's";
    hooks.clear();
    harness.capturing([&] { game.loadNewLevel(StringHash("korum_bw")); });
    // "created" precedes "destroyed": the old script is still alive while its successor is built.
    EXPECT_EQ(hooks, (std::vector<std::string>{"created", "destroyed", "loadResources (stored)",
                                              "script's own request"}))
        << "the old script goes when the new one is stored, without its unload hook";
}

TEST(LevelScriptFactory, AScriptLeftWhenTheGameEndsIsDestroyedWithoutItsUnloadHook) {
    // Cleared before the harness exists, so the destructor's entry at the end of the scope is the
    // last one recorded.
    hooks.clear();
    {
        GameHarness harness;
        harness.prepare();
        harness.game().levelScriptFactory = recordingFactory;
        harness.capturing([&] { harness.game().loadNewLevel(StringHash("korum")); });
    }
    EXPECT_EQ(hooks, (std::vector<std::string>{"created", "loadResources (stored)", "script's own request",
                                              "destroyed"}));
}

// A whole switch: the old script unloads and goes before the new level is read,
// and the new one hears its start hooks in order, with the player spawned last.
TEST(LevelScriptFactory, ASwitchCallsTheHooksOfTheOldAndNewScriptsInOrder) {
    // switchLevel, unlike loadNewLevel, calls onLevelUnload on the old script before it goes, and
    // runs the start hooks once the level plays.
    GameHarness harness;
    ASSERT_TRUE(harness.startAtMenu());
    Game& game = harness.game();
    game.levelScriptFactory = recordingFactory;
    const auto switchTo = [&](const char* level) {
        hooks.clear();
        harness.capturing([&] { game.switchLevel(StringHash(level), StringHash(), false); });
        // Allows up to 400 frames for the switch to reach Gameplay.
        for (int i = 0; i < 400 && game.gameState != GameState::Gameplay; i++) harness.step();
        ASSERT_EQ(game.gameState, GameState::Gameplay) << level;
    };
    switchTo("korum");
    // Switching from the menu there is no old script, so the list starts at "created".
    EXPECT_EQ(hooks, (std::vector<std::string>{"created", "loadResources (stored)", "script's own request",
                                              "onLevelStart", "onLevelStarted", "onPlayerSpawned"}));
    switchTo("korum_bw");
    EXPECT_EQ(hooks, (std::vector<std::string>{"onLevelUnload", "destroyed", "created", "loadResources (stored)",
                                              "script's own request", "onLevelStart", "onLevelStarted",
                                              "onPlayerSpawned"}));
}
