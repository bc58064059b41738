// The framing steps of cutscenes on the real game: what the first step stops
// and shows, what the last step gives back, and the locked-door cutscene
// built from them, with its debug dump.
#include <GameHarness.h>

#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

#include <characters/actions/PlayingActionLists.h>
#include <engine/core/StringTable.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using actions::ActionListBuilder;

// One Game is shared by the whole suite; SetUp resets every field the tests touch, and TearDown
// clears the action lists, so tests do not leak into one another.
class CutscenesTest : public testing::Test {
protected:
    // Built once for the suite and shut down before it is destroyed.
    static void SetUpTestSuite() { game = std::make_unique<Game>(); }
    static void TearDownTestSuite() {
        game->shutdown();
        game.reset();
    }
    // Gives the player a one-clip looping Idle set for the last step to find, clears the NPCs and
    // starts in Gameplay with the letterbox hidden (-1) and not growing.
    void SetUp() override {
        Game& g = *game;
        g.player = CharacterObject{};
        g.player.tag = "Player";
        idle.clear();
        Animation a;
        a.name = "Idle";
        a.frameCount = 30;
        a.flags = Animation::kLoopBit;
        idle.push_back(a);
        // The animator points at the fixture's own set, refilled in every SetUp.
        g.player.animator.animations = &idle;
        g.characters.clear();
        g.gameState = GameState::Gameplay;
        g.letterboxHeight = -1;
        g.letterboxGrowing = false;
        g.camera = Camera{};
    }
    // Without this, a list left playing by one test would keep running in the next.
    void TearDown() override { Game::clearActionLists(); }

    // An NPC walking somewhere.
    void addWalkingNpc(const char* tag, bool active, bool onlyWhenMoving) {
        game->characters.push_back(CharacterObject{});
        CharacterObject& npc = game->characters.back();
        npc.tag = StringHash(tag);
        npc.active = active;
        npc.onlyWhenMoving = onlyWhenMoving;
        // A target set, so that the first step's stopping of walkers can be seen.
        npc.hasTarget = 1;
    }
    // Plays a list framed by the two steps with a wait between them; the
    // framing runs in the first frame, the wait ends in the second.
    void playFramed(bool restoreCamera) {
        ActionListBuilder b(*game, "framed");
        game->beginCutscene(b);
        // Two frames of wait: the first frame runs the framing step and the wait ends in the
        // second, where the last step runs.
        b.delay(game->frameDt * 2);
        game->endCutscene(b, restoreCamera);
        Game::playActionList(b.takeList());
    }
    // A frame here only advances the action lists, not the whole game.
    void frame() { game->updateActionLists(game->frameDt); }

    static std::unique_ptr<Game> game;
    AnimationSet idle;
};
std::unique_ptr<Game> CutscenesTest::game;

// Only the player and active NPCs not limited to moving under a script lose their walk target.
TEST_F(CutscenesTest, FirstStepStopsTheWalkersShowsTheLetterboxAndEntersTheCutsceneState) {
    Game& g = *game;
    g.player.hasTarget = 1;
    addWalkingNpc("Wanderer", true, false);
    addWalkingNpc("Far away", false, false);
    addWalkingNpc("Led by a script", true, true);
    playFramed(false);
    frame();
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    EXPECT_EQ(g.letterboxHeight, 0);
    EXPECT_TRUE(g.letterboxGrowing);
    EXPECT_EQ(g.player.hasTarget, 0);
    EXPECT_EQ(g.characters[0].hasTarget, 0);
    EXPECT_EQ(g.characters[1].hasTarget, 1);
    EXPECT_EQ(g.characters[2].hasTarget, 1);
}

TEST_F(CutscenesTest, LastStepGivesGameplayBackWithTheHeadLookAtAndTheIdleClip) {
    Game& g = *game;
    // Look-at fixed and switched off, so that the last step's reset of each flag can be seen.
    g.player.lookAtFixed = 1;
    g.player.lookAtEnabled = 0;
    g.player.lookAtActive = 0;
    g.player.headYaw = 100;
    g.player.headPitch = -50;
    // A distinctive yaw to see it handed to the follow camera.
    g.camera.yaw = 321;
    playFramed(false);
    frame();
    frame();
    EXPECT_FALSE(Game::isActionListPlaying("framed"));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_FALSE(g.letterboxGrowing);
    EXPECT_EQ(g.followCamera.yaw, 321);
    EXPECT_EQ(g.player.lookAtFixed, 0);
    EXPECT_EQ(g.player.lookAtActive, 1);
    EXPECT_EQ(g.player.lookAtEnabled, 1);
    // The head turn is zeroed here, where look-at was off before the cutscene.
    EXPECT_EQ(g.player.headYaw, 0);
    EXPECT_EQ(g.player.headPitch, 0);
    ASSERT_NE(g.player.animator.current, nullptr);
    EXPECT_EQ(g.player.animator.current->name.hash, StringHash("Idle").hash);
}

TEST_F(CutscenesTest, HeadTurnStaysWhenTheLookAtWasOnAndTheCameraComesBackWhenAsked) {
    Game& g = *game;
    g.player.headYaw = 100;
    // The pose endCutscene restores when asked to: position (1, 2, 3), pitch 40, yaw 900.
    g.cutsceneReturnPose = {psyqo::Vec3::fromRaw(1, 2, 3), 40, 900};
    playFramed(true);
    frame();
    // Moving the camera between the frames shows the restore overrides whatever the cutscene left.
    g.camera.setPose({psyqo::Vec3::fromRaw(7, 7, 7), {0, 0}});
    frame();
    // Unlike the previous test, lookAtEnabled is not cleared here and the head turn survives.
    EXPECT_EQ(g.player.headYaw, 100);
    EXPECT_EQ(g.camera.position, psyqo::Vec3::fromRaw(1, 2, 3));
    EXPECT_EQ(g.camera.pitch, 40);
    EXPECT_EQ(g.camera.yaw, 900);
    EXPECT_EQ(g.followCamera.yaw, 900);
}

TEST_F(CutscenesTest, LevelSwitchUnderWayKeepsItsStateAndOnlyTheLetterboxGoes) {
    Game& g = *game;
    g.followCamera.yaw = 5;
    playFramed(false);
    frame();
    // A level switch started during the cutscene: the last step must not put back Gameplay or copy
    // the camera yaw.
    g.gameState = GameState::LevelTransition;
    frame();
    EXPECT_EQ(g.gameState, GameState::LevelTransition);
    EXPECT_FALSE(g.letterboxGrowing);
    EXPECT_EQ(g.followCamera.yaw, 5);
}

TEST_F(CutscenesTest, LockedDoorCutsceneSaysItsTextUntilTheBoxIsClosed) {
    Game& g = *game;
    g.playInteractObjectCutscene();
    EXPECT_TRUE(Game::isActionListPlaying("interactObject"));
    frame();
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    EXPECT_TRUE(g.dialogueBox.open);
    EXPECT_FALSE(g.dialogueBox.choiceMode);
    EXPECT_EQ(g.dialogueBox.text, getString("DOOR_CLOSED_STRING"));

    testing::internal::CaptureStdout();
    // The dump marks step 1 of 3 as the one under way, the Say waiting on the dialogue box.
    playingActionLists.at("interactObject").dump(0, false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "━━━━━━━━━━━━━━━━━━━━━━━━━━\n"
              "'interactObject', a=1/3\n"
              "[ 0] Do [begin cutscene]\n"
              "[ 1] Say 'DOOR_CLOSED_STRING'   \33[31m<========\33[0m\n"
              "[ 2] Do [exit cutscene]\n"
              "━━━━━━━━━━━━━━━━━━━━━━━━━━\n");

    // Typed out is not enough: the list waits for Cross to close the box.
    g.dialogueBox.textComplete = true;
    // Finished typing alone keeps the list on the Say step.
    frame();
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    g.dialogueBox.open = false;
    // Closing takes the box shut and its closed flag set.
    g.dialogueBox.closed = true;
    frame();
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_FALSE(Game::isActionListPlaying("interactObject"));
}

// The whole game running frames: the text types out in the dialogue box,
// the first Cross shows it whole only if typing is not done, the next closes
// it and gameplay comes back with the letterbox going.
TEST(LockedDoorCutscene, CrossClosesTheTextAndGameplayComesBack) {
    GameHarness harness;
    harness.prepare();
    harness.step();
    Game& g = harness.game();
    g.gameState = GameState::Gameplay;
    g.playInteractObjectCutscene();
    harness.step();
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    EXPECT_TRUE(g.letterboxGrowing);
    ASSERT_TRUE(g.dialogueBox.open);
    const int32_t length = int32_t(g.dialogueBox.text.size());
    // Allows two frames per character plus two for the text to finish typing.
    harness.step(2 * length + 2);
    EXPECT_TRUE(g.dialogueBox.textComplete);
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    harness.press("Cross");
    // With typing done, the first Cross closes the box.
    harness.step();
    EXPECT_TRUE(g.dialogueBox.closed);
    // One more step for the list to run its last step.
    harness.step();
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_FALSE(g.letterboxGrowing);
    EXPECT_FALSE(Game::isActionListPlaying("interactObject"));
}

TEST(LockedDoorCutscene, CrossWhileTypingShowsTheWholeTextFirst) {
    GameHarness harness;
    harness.prepare();
    harness.step();
    Game& g = harness.game();
    g.gameState = GameState::Gameplay;
    g.playInteractObjectCutscene();
    // Three frames in, the text is still typing.
    harness.step(3);
    harness.press("Cross");
    // This Cross shows the text whole and leaves the box open; only the next one closes it.
    harness.step(2);
    EXPECT_TRUE(g.dialogueBox.textComplete);
    EXPECT_TRUE(g.dialogueBox.open);
    EXPECT_EQ(g.gameState, GameState::Cutscene);
    harness.press("Cross");
    harness.step(2);
    EXPECT_EQ(g.gameState, GameState::Gameplay);
}

}  // namespace
