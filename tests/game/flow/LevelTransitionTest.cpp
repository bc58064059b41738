// Level switches and teleports on the real game, headless, through the demo
// levels: the fade frame by frame, the spawn each arrival picks, the NPCs of
// each level, the song, and what a switch leaves behind.
#include <GameHarness.h>

#include <game/Game.h>

#include <engine/view/Fog.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What the transition looks like after one frame.
struct FrameState {
    GameState gameState;
    LevelTransitionState transition;
    int32_t screenFade;
    bool operator==(const FrameState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const FrameState& s) {
    return out << "{state " << int(s.gameState) << ", transition " << int(s.transition) << ", fade " << s.screenFade
               << "}";
}

// A run of frames with the same states whose fade moves by `fadeStep` from
// `firstFade`, then holds at its end.
struct Stretch {
    int frames;
    GameState gameState;
    LevelTransitionState transition;
    int32_t firstFade;
    int32_t fadeStep;
};

std::vector<FrameState> expand(const std::vector<Stretch>& stretches) {
    std::vector<FrameState> frames;
    for (const Stretch& s : stretches)
        for (int i = 0; i < s.frames; i++)
            frames.push_back({s.gameState, s.transition, std::clamp(s.firstFade + i * s.fadeStep, 0, 255)});
    return frames;
}

constexpr auto T = GameState::LevelTransition;
constexpr auto L = GameState::Loading;
constexpr auto G = GameState::Gameplay;
using TS = LevelTransitionState;

// A switch away from a loaded level: 26 frames to black, the unload, the
// frame the load is found done (the level starts), 26 frames back and the
// finish that hands over to play.
const std::vector<Stretch> kSwitchFromALevel = {
    {25, T, TS::WaitFadeOut, 10, 10}, {1, T, TS::Unload, 255, 0},    {1, L, TS::LevelStart, 255, 0},
    {1, T, TS::WaitFadeIn, 255, 0},   {25, T, TS::WaitFadeIn, 245, -10}, {1, T, TS::Finish, 0, 0},
    {1, G, TS::Finish, 0, 0},
};
// The first switch has nothing to fade out.
const std::vector<Stretch> kFirstSwitch = {
    {1, L, TS::LevelStart, 0, 0}, {1, T, TS::WaitFadeIn, 255, 0}, {25, T, TS::WaitFadeIn, 245, -10},
    {1, T, TS::Finish, 0, 0},     {1, G, TS::Finish, 0, 0},
};
// A teleport: black, the player moved at once, and back.
const std::vector<Stretch> kTeleport = {
    {25, T, TS::WaitFadeOut, 10, 10}, {1, T, TS::WaitFadeIn, 255, 0}, {25, T, TS::WaitFadeIn, 245, -10},
    {1, T, TS::Finish, 0, 0},         {1, G, TS::Finish, 0, 0},
};

class LevelTransitionTest : public testing::Test {
protected:
    void SetUp() override {
        // Tags read from a level carry no text: the log names them through
        // the debug registry.
        for (const char* name : {"WakeUp", "korum", "korum_bw", "Bedroom", "Nexus"})
            StringHash::registerName(StringHash(name), name);
        ASSERT_TRUE(harness.startAtMenu());
    }

    Game& game() { return harness.game(); }

    void stepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); i++) harness.step();
    }

    // Frames until the game is back in play (or the limit).
    std::vector<FrameState> runTransition(int limit = 120) {
        std::vector<FrameState> frames;
        for (int i = 0; i < limit; i++) {
            harness.step();
            frames.push_back({game().gameState, game().levelTransitionState, game().screenFade.level});
            if (game().gameState != GameState::LevelTransition && game().gameState != GameState::Loading) break;
        }
        return frames;
    }

    void switchLevel(const char* level, StringHash spawn, bool cutscene = false) {
        harness.capturing([&] { game().switchLevel(StringHash(level), spawn, cutscene); });
    }

    void enterHouse() {
        switchLevel("korum", StringHash());
        runTransition();
        ASSERT_EQ(game().level.id, StringHash("korum"));
        ASSERT_EQ(game().gameState, GameState::Gameplay);
    }

    const Spawner& spawner(const char* tag) {
        for (const Spawner& s : game().level.spawners)
            if (s.tag == StringHash(tag)) return s;
        throw std::runtime_error(std::string("no spawn ") + tag);
    }

    GameHarness harness;
};

TEST_F(LevelTransitionTest, RunsThroughTheDemoLevelsAndBack) {
    struct Leg {
        const char* level;
        StringHash spawn;
        const std::vector<Stretch>& frames;
        const char* arrival;
        std::vector<std::pair<StringHash, StringHash>> npcs;  // tag, model
        const char* song;
    } legs[] = {
        // Nothing given, nothing left: the level's default spawn.
        {"korum", StringHash(), kFirstSwitch, "WakeUp", {}, "music/korum.eds"},
        // A named spawn.
        {"korum_bw", StringHash("korum"), kSwitchFromALevel, "korum", {{"Mafu", "human2.fm"}}, "music/korum_bw.eds"},
        // Nothing given after a level: the spawn named after the level left.
        {"korum", StringHash(), kSwitchFromALevel, "korum_bw", {}, "music/korum.eds"},
    };
    for (const Leg& leg : legs) {
        SCOPED_TRACE(leg.level);
        harness.clearLog();
        switchLevel(leg.level, leg.spawn);
        EXPECT_EQ(runTransition(), expand(leg.frames));
        EXPECT_EQ(game().level.id, StringHash(leg.level));
        EXPECT_TRUE(harness.logged(std::string("Spawn player at spawn '") + leg.arrival + "'")) << harness.log();
        EXPECT_FALSE(harness.logged("was not found"));
        EXPECT_EQ(game().player.position, spawner(leg.arrival).position);
        EXPECT_EQ(game().player.yaw, spawner(leg.arrival).angle);
        ASSERT_EQ(game().characters.size(), leg.npcs.size());
        for (size_t i = 0; i < leg.npcs.size(); i++) {
            EXPECT_EQ(game().characters[i].tag, leg.npcs[i].first);
            EXPECT_EQ(game().characters[i].modelName, leg.npcs[i].second);
        }
        // Asked for at the start; loaded after ten frames of the level.
        EXPECT_TRUE(harness.logged(std::string("song: ") + leg.song + "\n"));
        harness.step(12);
        EXPECT_TRUE(harness.logged(std::string("new song: ") + leg.song + "\n"));
        EXPECT_EQ(game().loadedSong.name, leg.song);
        EXPECT_EQ(game().sky.stars.size(), 100u) << "made once, at the first start";
    }
}

TEST_F(LevelTransitionTest, ATeleportMovesThePlayerOnlyAndRunsItsCallbackOnce) {
    enterHouse();
    harness.step(12);
    LevelScript* script = game().levelScript.get();
    int calls = 0;
    game().afterTeleport = [&] { calls++; };
    harness.clearLog();
    harness.capturing([&] { game().teleportToSpawn(StringHash("Bedroom")); });
    EXPECT_EQ(runTransition(), expand(kTeleport));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(game().afterTeleport);
    EXPECT_EQ(game().player.position, spawner("Bedroom").position);
    EXPECT_EQ(game().levelScript.get(), script) << "the level is not reloaded";
    EXPECT_FALSE(harness.logged("Loading level"));
    EXPECT_FALSE(harness.logged("song:"));

    // The same through a switch to the level already loaded.
    harness.capturing([&] { game().switchLevel(StringHash("korum"), StringHash("Nexus"), false); });
    EXPECT_EQ(runTransition(), expand(kTeleport));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(game().player.position, spawner("Nexus").position);
}

TEST_F(LevelTransitionTest, ASwitchToTheLoadedLevelAskedForACutsceneEndsInOne) {
    enterHouse();
    // An action list switching level waits for the cutscene state after it.
    switchLevel("korum", StringHash("Bedroom"), true);
    runTransition();
    EXPECT_EQ(game().gameState, GameState::Cutscene);
    EXPECT_FALSE(game().enterCutsceneAfterTransition);

    // A plain teleport neither asks for one nor drops a request.
    game().gameState = GameState::Gameplay;
    game().enterCutsceneAfterTransition = true;
    harness.capturing([&] { game().teleportToSpawn(StringHash("WakeUp")); });
    runTransition();
    EXPECT_EQ(game().gameState, GameState::Cutscene);
}

TEST_F(LevelTransitionTest, ThePlayerStopsWhenASwitchStartsAndASecondExitDoesNotRestartIt) {
    enterHouse();
    CharacterObject& player = game().player;
    harness.leftStick(0, -4096);
    harness.step(20);
    ASSERT_NE(player.velocity, psyqo::Vec3{});
    harness.leftStick(0, 0);
    switchLevel("korum_bw", StringHash("korum"));
    EXPECT_EQ(player.velocity, psyqo::Vec3{});
    EXPECT_EQ(player.moveInput, psyqo::Vec3{});
    EXPECT_EQ(player.state->getName(), StringHash("Idle"));

    // A level exit right where the player stands, entered mid-fade.
    harness.step(10);
    const psyqo::Vec3 p = player.position;
    Trigger exit;
    exit.tag = StringHash("korum_sw");
    exit.type = Trigger::SwitchLevel;
    exit.boxMin = p - psyqo::Vec3::fromRaw(100, 100, 100);
    exit.boxMax = p + psyqo::Vec3::fromRaw(100, 100, 100);
    game().level.triggers.push_back(exit);
    const std::vector<FrameState> frames = runTransition();
    const std::vector<FrameState> whole = expand(kSwitchFromALevel);
    EXPECT_EQ(frames, std::vector<FrameState>(whole.begin() + 10, whole.end())) << "the fade went on";
    EXPECT_EQ(game().level.id, StringHash("korum_bw"));
}

// A switch that cuts short a cutscene slowing the walk gives back the speed
// of the player's form: the snowman's stays halved, so that leaving the form
// later gives the normal speed rather than twice it.
TEST_F(LevelTransitionTest, ASwitchCuttingAWalkShortGivesBackTheSpeedOfThePlayersForm) {
    struct Row {
        const char* name;
        bool snowman;
        int32_t speed;
    };
    const Row rows[] = {
        {"plain form", false, 737},
        {"snowman form", true, 368},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        enterHouse();
        game().playerTransformed = row.snowman;
        game().player.walkSpeed = Fixed::fromRaw(row.speed);
        game().playGoToBedCutscene();
        harness.step(5);
        ASSERT_LT(game().player.walkSpeed.raw(), row.speed) << "the walk to the bed is slowed";
        switchLevel("korum_bw", StringHash());
        runTransition();
        ASSERT_EQ(game().level.id, StringHash("korum_bw"));
        EXPECT_EQ(game().player.walkSpeed.raw(), row.speed);
        EXPECT_EQ(game().playerTransformed, row.snowman);
    }
}

// A song is built off the main thread, so a level may be left before its
// song plays: the next level's song still waits its frames of play, as long
// as after a level whose song played.
TEST_F(LevelTransitionTest, ASongRequestWaitsItsFramesWhenTheOldSongWasNotPlaying) {
    // Frames from the switch until the new level's song is asked for, and
    // from then until it is loaded.
    auto framesOfSwitch = [&](const char* level, StringHash spawn) {
        switchLevel(level, spawn);
        int untilAsked = 0, untilLoaded = 0;
        while (game().music.requested.empty() && untilAsked < 300) {
            harness.step();
            ++untilAsked;
        }
        while (!game().music.requested.empty() && untilLoaded < 300) {
            harness.step();
            ++untilLoaded;
        }
        return untilLoaded;
    };
    enterHouse();
    harness.step(12);
    ASSERT_EQ(game().loadedSong.name, "music/korum.eds");
    harness.waitForSong();
    ASSERT_EQ(game().trackerMusicPlayer.getState(), TrackerMusicPlayer::Playing);
    const int afterPlaying = framesOfSwitch("korum_bw", StringHash("korum"));
    EXPECT_GT(afterPlaying, 5);

    // Back home the house's song loads again; leave before it plays.
    const int home = framesOfSwitch("korum", StringHash());
    EXPECT_EQ(home, afterPlaying);
    game().trackerMusicPlayer.stop();
    EXPECT_EQ(framesOfSwitch("korum_bw", StringHash("korum")), afterPlaying);
}

TEST_F(LevelTransitionTest, ASwitchLeavesNoVoiceNoSongRequestAndNoCallbackOfTheOldLevel) {
    enterHouse();
    harness.step(12);
    ASSERT_EQ(game().loadedSong.name, "music/korum.eds");
    const int voice = playSFX(SoundHandle(game().sounds.door_open), 0, kFullVolume, false);
    ASSERT_NE(voice, -1);
    const int32_t sound = voiceSoundIds[size_t(voice)];
    ASSERT_TRUE(game().audioManager.isSoundActive(sound));
    bool called = false;
    game().afterTeleport = [&] { called = true; };

    switchLevel("korum_bw", StringHash("korum"));
    stepUntil([&] { return game().levelTransitionState == LevelTransitionState::WaitFadeIn; }, 60);
    EXPECT_FALSE(game().audioManager.isSoundActive(sound));
    ASSERT_EQ(game().music.requested, "music/korum_bw.eds");

    // Leaving while the screen is still black, before the block world's song
    // arrives: the request must not follow the player home, where the
    // house's song, still loaded, starts over.
    harness.clearLog();
    switchLevel("korum", StringHash());
    runTransition();
    harness.step(12);
    EXPECT_FALSE(harness.logged("korum_bw.eds")) << harness.log();
    EXPECT_FALSE(harness.logged("song:"));
    EXPECT_EQ(game().loadedSong.name, "music/korum.eds");
    harness.waitForSong();
    EXPECT_EQ(game().trackerMusicPlayer.getState(), TrackerMusicPlayer::Playing);
    EXPECT_FALSE(called);

    // A teleport now runs no stale callback.
    harness.capturing([&] { game().teleportToSpawn(StringHash("Bedroom")); });
    runTransition();
    EXPECT_FALSE(called);
}

TEST_F(LevelTransitionTest, ALevelWithoutAFileStartsAndLeavesWithoutItsScript) {
    enterHouse();
    switchLevel("nowhere", StringHash());
    runTransition();
    EXPECT_TRUE(harness.logged("Don't have a filename for level: nowhere"));
    EXPECT_EQ(game().gameState, GameState::Gameplay);
    EXPECT_EQ(game().level.id.hash, 0u) << "an empty level is no level";
    EXPECT_TRUE(harness.logged("Spawner with name 'korum' was not found\n"));
    EXPECT_EQ(game().player.position.x.raw(), 0) << "placed at the origin";
    EXPECT_EQ(game().player.position.z.raw(), 0);

    // Back home: the house is read again, not taken for the level in memory.
    harness.clearLog();
    switchLevel("korum", StringHash());
    runTransition();
    EXPECT_TRUE(harness.logged("Loading level: korum\n")) << harness.log();
    EXPECT_EQ(game().level.id, StringHash("korum"));
    EXPECT_FALSE(game().level.spawners.empty());
    EXPECT_EQ(game().gameState, GameState::Gameplay);
}

TEST_F(LevelTransitionTest, AMissingSpawnFallsBackToTheFirstSpawn) {
    enterHouse();
    harness.clearLog();
    harness.capturing([&] { game().spawnPlayer(StringHash("Attic")); });
    EXPECT_TRUE(harness.logged("Spawner with name 'Attic' was not found\nSpawn player at spawn 'WakeUp'\n"))
        << harness.log();
    EXPECT_EQ(game().player.position, game().level.spawners.front().position);
}

// The same, with the pixels drawn for the pictures of each arrival.
class LevelArrivalPicturesTest : public LevelTransitionTest {
protected:
    LevelArrivalPicturesTest() { harness.drawPixels(); }
};

TEST_F(LevelArrivalPicturesTest, EachArrivalLooksAsItDid) {
    struct Arrival {
        const char* level;
        StringHash spawn;
        const char* picture;
    } arrivals[] = {
        {"korum", StringHash(), "arrival_korum"},
        {"korum_bw", StringHash("korum"), "arrival_korum_bw"},
        {"korum_sw", StringHash("korum"), "arrival_korum_sw"},
    };
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.level);
        switchLevel(a.level, a.spawn);
        runTransition();
        ASSERT_EQ(game().gameState, GameState::Gameplay);
        // The camera settles behind the player.
        harness.step(30);
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/flow", a.picture);
        EXPECT_TRUE(result.problem.empty()) << result.problem;
    }
}

// A level start sets the fog back: off, depth-cue mode, no colour bias and
// no depth offset (which would also switch billboard shadows on), whatever
// the last level left.
TEST_F(LevelTransitionTest, ALevelStartsWithTheFogSetBack) {
    game().levelScriptFactory = createPlainLevelScript;
    enterHouse();
    fogEnabled = true;
    fogMode = kFogOverlay;
    fogColorBias = 30;
    fogDepthOffset = 500;
    switchLevel("korum_bw", StringHash());
    runTransition();
    ASSERT_EQ(game().level.id, StringHash("korum_bw"));
    EXPECT_FALSE(fogEnabled);
    EXPECT_EQ(fogMode, kFogDepthCue);
    EXPECT_EQ(fogColorBias, 0);
    EXPECT_EQ(fogDepthOffset, 0);
}

}  // namespace
