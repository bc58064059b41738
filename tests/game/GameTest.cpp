// The game object right after construction: the defaults the game flow,
// the screens and the level table start from.
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/Game.h>
#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/input/PadManager.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Every expectation reads a field straight after construction, without prepare. Values read
// through raw() are fixed point with 4096 as one whole unit, the scale kSecond and the half-second
// turn in the builder tests use.
TEST(Game, StartsWithTheDefaultsOfItsState) {
    Game game;
    EXPECT_EQ(game.gameState, GameState::None);
    EXPECT_TRUE(game.playerControl);
    EXPECT_TRUE(game.collisionEnabled);
    EXPECT_EQ(game.equippedItem, KV::Item::Chair);
    // Raw 68 out of 4096 is about a sixtieth of a second per frame.
    EXPECT_EQ(game.frameDt.raw(), 68);
    // Five index and voice fields all start at -1.
    EXPECT_EQ(game.targetedNpc, -1);
    EXPECT_EQ(game.currentInteractionTrigger, -1);
    EXPECT_EQ(game.letterboxHeight, -1);
    EXPECT_EQ(game.dreamVoice, -1);
    EXPECT_EQ(game.kalimba.voice, -1);
    EXPECT_EQ(game.mainMenu.musicVoice, -1);
    // Raw 614 out of 4096 is about 0.15 of a unit.
    EXPECT_EQ(game.pauseMenu.blinkPeriod.raw(), 614);
    EXPECT_EQ(game.capture.interval, 205);
    EXPECT_EQ(game.capture.countdown, 205);
    EXPECT_TRUE(game.capture.shrinking);
    EXPECT_EQ(game.capture.maxSteps, 16);
    EXPECT_EQ(game.sky.starState, 1);
    // Raw -4096 is minus one whole unit.
    EXPECT_EQ(game.iris.radius.raw(), -4096);
    EXPECT_TRUE(game.initialLoadPending);
    EXPECT_FALSE(game.initialLoadDone);
    EXPECT_TRUE(game.showLoadingScreen);
    EXPECT_EQ(game.followCamera.defaultPitch, 102);
    EXPECT_EQ(game.followCamera.distance, 1966);
    EXPECT_EQ(game.followCamera.offset.y.raw(), 532);
    // A zero level hash and a null script: construction alone loads no level.
    EXPECT_EQ(game.level.id.hash, 0u);
    EXPECT_EQ(game.levelScript, nullptr);
    EXPECT_TRUE(game.dialogueBox.frameVisible);
    EXPECT_EQ(game.dialogueBox.choiceX, 32);
    EXPECT_FALSE(game.snowEmitter.enabled);
    EXPECT_FALSE(game.wrapBox.enabled);
    EXPECT_EQ(game.sounds.lay_egg, 0);
    // Each test that builds a bare Game ends it with shutdown before it goes out of scope.
    game.shutdown();
}

TEST(Game, KnowsTheFileOfEachOfItsThreeLevels) {
    Game game;
    // The table is keyed by the hash of each level name, not by the string, so lookups go through
    // hashName.
    ASSERT_EQ(game.levelFileNames.size(), 3u);
    EXPECT_EQ(game.levelFileNames.at(hashName("korum")), "korum.lvl");
    EXPECT_EQ(game.levelFileNames.at(hashName("korum_bw")), "korum_bw.lvl");
    EXPECT_EQ(game.levelFileNames.at(hashName("korum_sw")), "korum_sw.lvl");
    // An id outside the three gets no entry.
    EXPECT_EQ(game.levelFileNames.count(hashName("korum_xx")), 0u);
    // The level page and the log name them.
    for (const char* id : {"korum", "korum_bw", "korum_sw"}) EXPECT_STREQ(StringHash::nameOf(hashName(id)), id);
    game.shutdown();
}

TEST(Game, NamesEverySpawnOfItsThreeLevelsOnTheSpawnPageAndInTheLog) {
    // The harness drives a whole game; startInLevel brings it from the title into korum.
    GameHarness harness;
    // Arriving from the title at the house's default spawn, read from the file.
    ASSERT_TRUE(harness.startInLevel("korum"));
    EXPECT_TRUE(harness.logged("Spawn player at spawn 'WakeUp'")) << harness.log();
    const struct {
        const char* level;
        size_t spawns;
    } levels[] = {{"korum", 7}, {"korum_bw", 12}, {"korum_sw", 1}};
    for (const auto& l : levels) {
        // korum is already loaded by startInLevel, so the first row skips the switch and the other
        // two switch in turn.
        if (harness.game().level.id != StringHash(l.level)) {
            ASSERT_TRUE(harness.switchToLevel(l.level)) << l.level;
        }
        const auto& spawners = harness.game().level.spawners;
        EXPECT_EQ(spawners.size(), l.spawns) << l.level;
        for (const Spawner& spawn : spawners) {
            EXPECT_EQ(spawn.tag.text, nullptr) << "tags from the file carry no text";
            EXPECT_STRNE(StringHash::nameOf(spawn.tag.hash), "???") << l.level << " spawn " << spawn.tag.hash;
        }
    }
    // A name hashed here with hashName resolves back to itself as well.
    EXPECT_STREQ(StringHash::nameOf(hashName("MafuTeleportGood")), "MafuTeleportGood");
}

TEST(Game, LeavesNoServicePointerIntoItselfWhenDestroyed) {
    {
        // The inner scope destroys the harness and its game before the checks below it run.
        GameHarness harness;
        harness.prepare();
        // After prepare, the process-wide audio manager and GPU pointers point into this game.
        ASSERT_EQ(::audioManager, &harness.game().audioManager);
        ASSERT_EQ(gpu, &harness.game().psxGpu);
        // A cutscene still playing holds steps that point at the game.
        harness.capturing([&] { harness.game().playInteractObjectCutscene(); });
        // The cutscene has put at least one list into the global registry.
        ASSERT_FALSE(playingActionLists.empty());
    }
    EXPECT_TRUE(playingActionLists.empty()) << "the lists went with the game, not after it";
    // Globals destroyed after the game, and their closures, find nothing of it.
    EXPECT_EQ(::audioManager, nullptr);
    EXPECT_EQ(::trackerMusicPlayer, nullptr);
    EXPECT_EQ(PadManager::actionMapping, nullptr);
    EXPECT_EQ(gpu, nullptr);
    EXPECT_EQ(framePackets, nullptr);
}

TEST(Game, TwoGamesOneAfterTheOtherInOneProcessBothPrepareAndRunFrames) {
    std::vector<uint8_t> firstPicture;
    // Two harnesses are built and destroyed in turn in one process.
    for (const char* which : {"first game", "second game"}) {
        SCOPED_TRACE(which);
        GameHarness harness;
        // Pixels are asked for before prepare; the last test shows that asking afterwards throws.
        harness.drawPixels();
        harness.prepare();
        // prepare leaves the game loading; three frames later the initial load is done and the
        // main menu is up.
        EXPECT_EQ(harness.game().gameState, GameState::Loading);
        harness.step(3);
        EXPECT_EQ(harness.game().gameState, GameState::MainMenu);
        EXPECT_TRUE(harness.logged("Initial load done"));
        const std::vector<uint8_t> picture = harness.frame().rgb;
        // Only the first pass stores its picture, after checking that not every byte is zero.
        if (firstPicture.empty()) {
            EXPECT_NE(std::count(picture.begin(), picture.end(), 0), std::ptrdiff_t(picture.size()))
                << "the main menu drew something";
            firstPicture = picture;
        } else {
            // Nothing the first game left in the process shows in the second.
            EXPECT_TRUE(picture == firstPicture) << "the second game draws what the first drew";
        }
    }
}

// Frames drawn without their pixels must leave the game doing exactly what
// it does with them: the same walk, frame by frame, either way.
TEST(GameHarness, AGameWithoutPixelsPlaysTheSameAsOneWithThem) {
    std::vector<std::vector<int32_t>> runs[2];
    // The pixels run fills runs[1] and the run without pixels fills runs[0].
    for (bool pixels : {true, false}) {
        SCOPED_TRACE(pixels ? "pixels" : "no pixels");
        GameHarness harness;
        if (pixels) harness.drawPixels();
        ASSERT_TRUE(harness.startInLevel("korum"));
        // Both sticks are held for the whole run, and Cross is pressed once at frame 40.
        harness.leftStick(1500, -4096);
        harness.rightStick(2000, 0);
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 40) harness.press("Cross");
            harness.step();
            const Game& game = harness.game();
            // One row per frame: the player's raw x, y and z, the camera yaw and the game state.
            runs[pixels].push_back({game.player.position.x.raw(), game.player.position.y.raw(),
                                    game.player.position.z.raw(), int32_t(game.camera.yaw),
                                    int32_t(game.gameState)});
        }
    }
    // Differing first and last rows in the pixels run show that the player moved.
    ASSERT_NE(runs[1].front(), runs[1].back()) << "the player walked";
    // Every frame's row must match between the two runs.
    EXPECT_EQ(runs[0], runs[1]);
}

// Frames stepped undrawn move the game on as drawn ones do, and the next
// drawn frame, which paints the screen whole, is the picture it would have
// been; drawing resumes after them.
TEST(GameHarness, UndrawnFramesLeaveTheNextDrawnFrameAsIfTheyWereDrawn) {
    // pictures[0] comes from the drawn run and pictures[1] from the undrawn one.
    std::vector<uint8_t> pictures[2];
    for (bool undrawn : {false, true}) {
        SCOPED_TRACE(undrawn ? "undrawn" : "drawn");
        GameHarness harness;
        harness.drawPixels();
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.leftStick(1500, -4096);
        // Both runs move on 30 frames, either drawn or undrawn, and then draw the one frame that
        // is compared.
        if (undrawn)
            harness.stepUndrawn(30);
        else
            harness.step(30);
        harness.step();
        pictures[undrawn] = harness.frame().rgb;
    }
    // An all-zero picture would make the equality below meaningless.
    EXPECT_NE(std::count(pictures[0].begin(), pictures[0].end(), 0), std::ptrdiff_t(pictures[0].size()))
        << "the house drew something";
    EXPECT_TRUE(pictures[0] == pictures[1]) << "the frame after undrawn ones differs";
}

TEST(GameHarness, ReadsAFrameOnlyWhenThePixelsWereAskedForBeforePreparing) {
    // This harness never asks for pixels before prepare.
    GameHarness blind;
    blind.prepare();
    // Both the read and the late request throw std::logic_error.
    EXPECT_THROW(blind.frame(), std::logic_error) << "a frame drawn without pixels is not a picture";
    EXPECT_THROW(blind.drawPixels(), std::logic_error) << "the frames before would lack theirs";
}
