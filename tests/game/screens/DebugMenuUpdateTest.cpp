// The debug menu on the real game: opened with its button combination, a
// scripted walk of the cursor over its pages and toggles, and its dumps as
// they reach standard output; the picture of its main page; and a level
// chosen in it in the middle of a cutscene: the old level's lists end with
// it, and the player arrives in control in the new level (standing, or
// riding the chair she rode), whatever was under way (the chair ride, the
// bedtime capture, a door, the desk, the mini-game, whose music stops). While
// the menu is open its buttons reach neither the game nor the level script.
#include <GameHarness.h>
#include <HouseVisit.h>
#include <LoopingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>
#include <engine/view/Fog.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/gpu/PsxGpu.h>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The chord a player opens the menu with once gameplay is initialised:
// L2 and Square held, then Triangle.
void holdDebugMenuChord(GameHarness& harness) {
    harness.hold("L2");
    harness.hold("Square");
    harness.step();
    harness.press("Triangle");
    harness.step();
    harness.release("Square");
    harness.release("L2");
    harness.step();
}

class DebugMenuGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.prepare();
        harness.step();
        fogBefore = fogEnabled;
        open();
    }
    void TearDown() override { fogEnabled = fogBefore; }
    Game& game() { return harness.game(); }
    DebugMenu& menu() { return harness.game().debugMenu; }
    void open() { holdDebugMenuChord(harness); }
    void tap(const char* button, int times = 1) {
        for (int i = 0; i < times; ++i) {
            harness.press(button);
            harness.step(2);
        }
    }

    GameHarness harness;
    bool fogBefore = false;
};

TEST_F(DebugMenuGameTest, CursorWrapsAndTogglesFlipTheirFlags) {
    ASSERT_TRUE(menu().open);
    EXPECT_EQ(menu().page, DebugMenu::MainPage);
    EXPECT_EQ(menu().entryCount, 11);
    tap("Up");
    EXPECT_EQ(menu().cursor, 10) << "Up on the first line wraps to the last";
    tap("Down");
    EXPECT_EQ(menu().cursor, 0) << "Down on the last line wraps to the first";

    struct Toggle {
        int32_t line;
        bool* flag;
    };
    const Toggle toggles[] = {{7, &game().collisionEnabled}, {9, &fogEnabled}, {10, &game().debugOverlayEnabled}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.line);
        while (menu().cursor != t.line) tap("Down");
        const bool before = *t.flag;
        tap("Cross");
        EXPECT_EQ(*t.flag, !before);
        tap("Start");
        EXPECT_EQ(*t.flag, before);
    }

    // Switching the follow camera on puts the camera behind the player.
    game().player.yaw = 300;
    game().camera.yaw = 0;
    game().freeCameraActive = true;
    game().followCamera.active = false;
    tap("Up", 2);
    ASSERT_EQ(menu().cursor, 8);
    tap("Cross");
    EXPECT_TRUE(game().followCamera.active);
    EXPECT_FALSE(game().freeCameraActive);
    EXPECT_EQ(game().followCamera.yaw, 300);
    EXPECT_EQ(game().camera.yaw, 300);

    // Without level cameras the camera page cannot be chosen.
    ASSERT_TRUE(game().level.cameras.empty());
    tap("Up", 4);
    ASSERT_EQ(menu().cursor, 4);
    tap("Cross");
    EXPECT_EQ(menu().page, DebugMenu::MainPage);

    // The level page lists the three levels; Triangle goes back to the first line.
    tap("Up", 2);
    tap("Cross");
    EXPECT_EQ(menu().page, DebugMenu::LevelSelect);
    EXPECT_EQ(menu().entryCount, 3);
    EXPECT_EQ(menu().cursor, 2) << "the cursor keeps its number";
    tap("Triangle");
    EXPECT_EQ(menu().page, DebugMenu::MainPage);
    EXPECT_EQ(menu().cursor, 0);
    EXPECT_TRUE(menu().open);
    tap("Triangle");
    EXPECT_FALSE(menu().open);
}

TEST_F(DebugMenuGameTest, StateSaveAndSoundMemoryDumps) {
    game().level.id = StringHash("korum");
    game().camera.position = psyqo::Vec3::fromRaw(8192, 2048, -4096);
    game().camera.pitch = 256;
    game().camera.yaw = -512;
    game().player.position = psyqo::Vec3::fromRaw(1024, 0, 409600);
    game().player.yaw = 1024;
    harness.clearLog();
    tap("Cross");
    EXPECT_TRUE(harness.logged("level.name = korum\n"
                               "gameState = 5\n"
                               "camera.position = {2.0000, 0.5000, -1.0000};\n"
                               "camera.rotation = {0.2500, -0.5000};\n"
                               "static constexpr auto tr = CameraTransform{.position = {2.0000, 0.5000, -1.0000}, "
                               ".rotation = {0.2500, -0.5000}, };\n"
                               "player.setPosition({0.2500, 0.0000, 100.0000});\n"
                               "player.setYaw(1.00);\n"))
        << harness.log();

    harness.clearLog();
    tap("Down", 5);
    tap("Cross");
    std::string save = "static const char* save = \"";
    for (int i = 0; i < 16; ++i) save += "\\x00";
    EXPECT_TRUE(harness.logged(save + "\";\n")) << harness.log();

    harness.clearLog();
    tap("Down");
    tap("Cross");
    EXPECT_TRUE(harness.logged("--------------------\nSPU remaining memory: 0\nMusic start addr: 0x0007FFFF\n"
                               "Reverb start addr: 0x0000\nReverb size: 0\n--------------------\n"
                               "--------------------\n"))
        << harness.log();
}

TEST(DebugMenuPicture, MainPage) {
    GameHarness harness;
    harness.drawPixels();
    harness.prepare();
    harness.step();
    Game& g = harness.game();
    g.debugMenu.font = &g.fontM;
    g.gameState = GameState::Gameplay;
    // The chord by hand, not holdDebugMenuChord: Down goes in with the
    // chord's release, a frame before the helper would let it, as the
    // reference picture was taken.
    harness.hold("L2");
    harness.hold("Square");
    harness.step();
    harness.press("Triangle");
    harness.step();
    harness.release("Square");
    harness.release("L2");
    harness.press("Down");
    harness.step(2);
    ASSERT_TRUE(g.debugMenu.open);
    const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/screens", "debug_menu");
    EXPECT_TRUE(result.problem.empty()) << result.problem;
}

}  // namespace

TEST_F(DebugMenuGameTest, ChoosingALevelSwitchesToItsDefaultSpawnAndCloses) {
    tap("Down", 2);
    tap("Cross");
    ASSERT_EQ(menu().page, DebugMenu::LevelSelect);
    // Levels are listed in the order of their names' hashes.
    int32_t line = 0;
    for (const auto& [hash, file] : game().levelFileNames) {
        if (file == "korum_sw.lvl") break;
        ++line;
    }
    while (menu().cursor != line) tap("Down");
    tap("Cross");
    EXPECT_FALSE(menu().open);
    EXPECT_EQ(game().pendingLevel, StringHash("korum_sw"));
    EXPECT_EQ(game().pendingSpawn, StringHash("NextLevelDefaultSpawn"));
}

namespace {

class DebugMenuMidCutsceneTest : public HouseVisit {
protected:
    bool stepUntil(const std::function<bool()>& done, int limit = 900) { return harness.stepUntil(done, limit); }
    void tap(const char* button) {
        harness.press(button);
        harness.step(2);
    }
    void openMenu() { holdDebugMenuChord(harness); }
    // Opens the menu, goes to its level page and picks the level by name.
    void chooseLevel(const char* file) {
        openMenu();
        ASSERT_TRUE(game().debugMenu.open);
        tap("Down");
        tap("Down");
        tap("Cross");
        ASSERT_EQ(game().debugMenu.page, DebugMenu::LevelSelect);
        int32_t line = 0;
        for (const auto& entry : game().levelFileNames) {
            if (entry.second == file) break;
            ++line;
        }
        while (game().debugMenu.cursor != line) tap("Down");
        harness.press("Cross");
        harness.step();
        ASSERT_FALSE(game().debugMenu.open);
    }
    // Chooses the level in the menu and plays on there: the player must
    // arrive in control, with nothing of the old level left.
    void chooseLevelAndPlay(const char* level) {
        try {
            chooseLevel((std::string(level) + ".lvl").c_str());
            ASSERT_TRUE(stepUntil([&] {
                return game().gameState == GameState::Gameplay && game().level.id == StringHash(level);
            })) << "never arrived";
            // Long enough for a list left behind to reach its end.
            harness.step(600);
        } catch (const std::exception& e) {
            FAIL() << "exception: " << e.what();
        }
        EXPECT_EQ(game().gameState, GameState::Gameplay);
        EXPECT_TRUE(playingActionLists.empty()) << "a list of the old level plays on";
        EXPECT_TRUE(game().playerControl);
        EXPECT_FALSE(game().player.atDesk);
        EXPECT_TRUE(game().collisionEnabled);
        EXPECT_TRUE(game().followCamera.active);
        EXPECT_FALSE(game().psxGpu.syncAfterDraw);
        if (!game().player.seated) {
            EXPECT_EQ(game().player.walkSpeed.raw(), Game::kPlayerWalkSpeed.raw());
        }
        // And the pad moves her.
        const psyqo::Vec3 before = game().player.position;
        harness.leftStick(0, -4096);
        harness.step(30);
        harness.leftStick(0, 0);
        EXPECT_FALSE(game().player.position == before) << "the player does not walk";
    }
    void sitAtDesk() {
        house->playSitAtChairCutscene();
        ASSERT_TRUE(stepUntil([&] { return playingActionLists.empty(); }));
        ASSERT_TRUE(game().player.atDesk);
    }
};

TEST_F(DebugMenuMidCutsceneTest, TheDreamsChairRide) {
    game().isDreaming = true;
    sitAtDesk();
    house->playChairEffectCutscene();
    harness.step(30);
    ASSERT_TRUE(Game::isActionListPlaying("chair_effect"));
    ASSERT_TRUE(game().player.seated);
    chooseLevelAndPlay("korum_sw");
    EXPECT_TRUE(game().player.seated) << "she rides on, as a level's start allows";
}

TEST_F(DebugMenuMidCutsceneTest, TheBedtimeCapture) {
    game().playGoToBedCutscene();
    ASSERT_TRUE(stepUntil([&] { return game().gameState == GameState::CaptureEffect; }, 1500));
    harness.step(3);
    chooseLevelAndPlay("korum_bw");
}

TEST_F(DebugMenuMidCutsceneTest, ADoorsCutscene) {
    // Facing the way the door opens.
    game().player.yaw = 1024;
    game().playTeleportToWorldCutscene("BlockWorldDoor", "BlockWorldDoorRot", "korum_bw", "korum", false);
    harness.step(20);
    ASSERT_FALSE(playingActionLists.empty());
    chooseLevelAndPlay("korum_sw");
}

TEST_F(DebugMenuMidCutsceneTest, SteeringAtTheDeskWithNoListPlaying) {
    sitAtDesk();
    harness.step(5);
    chooseLevelAndPlay("korum_bw");
}

// The mini-game is a screen of its own, not a list: the start cutscene took
// control away and only the end cutscene gives it back and stops the
// mini-game's music. The house chosen again from the menu is a move within
// the level, which stops no voice of its own: she must stand in control and
// in silence, on its title screen as in a game under way. Another level
// stops every voice, and the screen must not keep their numbers, or the
// next visit's game would take its music for playing.
class DebugMenuFromTheMiniGameTest : public DebugMenuMidCutsceneTest,
                                     public testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(DebugMenuFromTheMiniGameTest, LeavesHerInControlWithItsMusicStopped) {
    const auto [level, inPlay] = GetParam();
    audio.reset();
    auto looping = std::make_unique<LoopingAudioManager>();
    LoopingAudioManager& sound = *looping;
    audio = std::move(looping);
    Game& g = game();
    g.gameState = GameState::ZiboPrompt;
    g.prompt.choice = 0;
    g.prompt.slide = Fixed::fromInt(8);
    g.prompt.slideMode = 0;
    harness.step(10);
    tap("Cross");
    ASSERT_TRUE(stepUntil([&] { return g.gameState == GameState::ZiboGame; }, 3000));
    ASSERT_FALSE(g.playerControl);
    if (inPlay) {
        tap("Cross");
        ASSERT_TRUE(stepUntil([&] { return g.ziboScreen.state == ZiboPlaying; }, 100));
        harness.step();
    }
    ZiboScreen& z = g.ziboScreen;
    std::vector<int32_t> music;
    for (const int32_t* voice : z.musicVoices())
        if (*voice != -1) music.push_back(voiceSoundIds[size_t(*voice)]);
    ASSERT_EQ(music.size(), 1u) << "the title's music or the play's";
    ASSERT_TRUE(sound.isSoundActive(music[0]));

    chooseLevelAndPlay(level);
    EXPECT_FALSE(g.holdingGamepad);
    EXPECT_FALSE(sound.isSoundActive(music[0])) << "the mini-game's music plays on";
    EXPECT_EQ(z.titleVoice, -1);
    EXPECT_EQ(z.gameOverVoice, -1);
    EXPECT_EQ(z.gameplayVoice, -1);
}

INSTANTIATE_TEST_SUITE_P(Levels, DebugMenuFromTheMiniGameTest,
                         testing::Combine(testing::Values("korum", "korum_bw"), testing::Bool()));

TEST_F(DebugMenuMidCutsceneTest, WhileTheMenuIsOpenItsButtonsDoNotSteerTheDeskChair) {
    Game& g = game();
    g.isDreaming = true;
    sitAtDesk();
    // Turned to face the desk: a Cross reaching the script would start the ride.
    g.player.yaw = 0;
    const int32_t yaw = g.player.yaw;
    openMenu();
    ASSERT_TRUE(g.debugMenu.open);
    harness.hold("Left");
    harness.step(20);
    harness.release("Left");
    tap("Cross");
    EXPECT_EQ(g.player.yaw, yaw) << "the menu's buttons turned the chair";
    EXPECT_FALSE(Game::isActionListPlaying("chair_effect")) << "the menu's Cross started the ride";
    EXPECT_TRUE(g.player.atDesk);
}

}  // namespace
