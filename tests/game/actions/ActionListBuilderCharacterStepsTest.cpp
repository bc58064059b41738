// The builder's character and level steps on the real game: walking, turning,
// teleporting, clips and the level switch, run by the game's registry of
// playing lists; the NPC vector grows or is rebuilt between building a step
// and running it.
#include <game/Game.h>
#include <game/actions/ActionListBuilder.h>

#include <characters/actions/ActionListFinishAction.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

using actions::ActionListBuilder;

// The flags carry only the loop bit, or nothing for a clip that plays once.
Animation clip(const char* name, uint16_t frames, bool loops) {
    Animation a;
    a.name = StringHash(name);
    a.frameCount = frames;
    a.flags = loops ? Animation::kLoopBit : 0;
    return a;
}

// One Game is shared by the whole suite. SetUp puts back the player, Tori at index 0, Muri at
// index 1, the single point Bed and two clips before each test.
class CharacterStepsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { game = std::make_unique<Game>(); }
    static void TearDownTestSuite() {
        game->shutdown();
        game.reset();
    }
    void SetUp() override {
        Game& g = *game;
        g.player = CharacterObject{};
        g.player.tag = "Player";
        g.characters.clear();
        for (const char* tag : {"Tori", "Muri"}) {
            g.characters.push_back(CharacterObject{});
            g.characters.back().tag = StringHash(tag);
        }
        g.level.points.clear();
        // Bed sits at raw (100, 200, 300) with angle 512, the values the point tests expect to see
        // copied.
        g.level.points.push_back({"Bed", psyqo::Vec3::fromRaw(100, 200, 300), 512});
        clips.clear();
        clips.push_back(clip("Idle", 30, true));
        clips.push_back(clip("Wave", 6, false));
        // The animator keeps a pointer to the fixture's clips, which SetUp clears and refills, so
        // the pointer stays valid for each test.
        g.player.animator.animations = &clips;
        g.gameState = GameState::Gameplay;
    }
    // The registry of playing lists is static and the game is shared, so a list left playing would
    // otherwise run into the next test.
    void TearDown() override { Game::clearActionLists(); }

    // One frame of the registry's pass.
    void frame() { game->updateActionLists(game->frameDt); }

    static std::unique_ptr<Game> game;
    AnimationSet clips;
};
std::unique_ptr<Game> CharacterStepsTest::game;

TEST_F(CharacterStepsTest, GoToSetsTheTargetOfTheNpcFoundWhenItRunsAndWaitsForArrival) {
    Game& g = *game;
    ActionListBuilder b(g, "walk");
    // The step is built from the NPC at index 1, Muri.
    b.goTo(g.characters[1], psyqo::Vec3::fromRaw(4096, 0, 8192));
    Game::playActionList(b.takeList());
    // A spawn moves the vector before the step runs.
    for (int i = 0; i < 40; ++i) g.characters.push_back(CharacterObject{});
    frame();
    CharacterObject& muri = g.characters[1];
    EXPECT_EQ(muri.tag.hash, StringHash("Muri").hash);
    EXPECT_EQ(muri.target, psyqo::Vec3::fromRaw(4096, 0, 8192));
    EXPECT_TRUE(muri.hasTarget);
    // Tori, at index 0, gets no target.
    EXPECT_EQ(g.characters[0].hasTarget, 0);
    // The list keeps waiting while hasTarget is set. Clearing it by hand counts as arrival, and
    // the frame after that ends the list.
    frame();
    EXPECT_TRUE(Game::isActionListPlaying("walk"));
    muri.hasTarget = 0;
    frame();
    EXPECT_FALSE(Game::isActionListPlaying("walk"));
}

TEST_F(CharacterStepsTest, StepOfAnNpcThatIsGoneAfterALevelSwitchDoesNotHoldTheList) {
    Game& g = *game;
    ActionListBuilder b(g, "walk");
    b.goTo(g.characters[0], psyqo::Vec3::fromRaw(1, 2, 3)).setAnim(g.characters[0], "Wave");
    Game::playActionList(b.takeList());
    // The vector is rebuilt without Tori, so neither of the two built steps has its NPC when it
    // runs.
    g.characters.clear();
    g.characters.push_back(CharacterObject{});
    g.characters.back().tag = "Other";
    testing::internal::CaptureStdout();
    frame();
    const std::string out = testing::internal::GetCapturedStdout();
    // The missing NPC is reported on stdout, and the list is dropped instead of waiting forever.
    EXPECT_NE(out.find("[ERROR] cutscene step: character Tori is gone"), std::string::npos);
    EXPECT_FALSE(Game::isActionListPlaying("walk"));
    // The new first character, Other, is not given Tori's target.
    EXPECT_EQ(g.characters[0].hasTarget, 0);
}

TEST_F(CharacterStepsTest, GoToWithAFinalAngleWalksThenTurnsInOneSublist) {
    Game& g = *game;
    ActionListBuilder b(g, "walk and turn");
    b.goTo(g.player, psyqo::Vec3::fromRaw(0, 0, 4096), actions::FinalAngle::fromRaw(512));
    ActionList list = b.takeList();
    // Walk and turn are packed into one ActionListFinishAction whose sublist is named goTo.
    ASSERT_EQ(list.actions.size(), 1u);
    EXPECT_STREQ(static_cast<const ActionListFinishAction&>(*list.actions[0]).list.name.text, "goTo");
    Game::playActionList(std::move(list));
    frame();
    EXPECT_TRUE(g.player.hasTarget);
    g.player.hasTarget = 0;
    frame();
    // A quarter turn at speed 4096 takes half a second.
    EXPECT_EQ(g.player.turnDuration.raw(), 2048);
    // The test drives the rotation itself, and the cap of 100 keeps a stuck list from hanging the
    // test.
    int frames = 0;
    while (Game::isActionListPlaying("walk and turn") && frames < 100) {
        g.player.updateRotation(g.frameDt);
        frame();
        ++frames;
    }
    EXPECT_EQ(g.player.yaw, 512);
    // 31 fits the frame time: 30 frames of 68 raw make 2040, short of 2048, and 31 make 2108.
    EXPECT_EQ(frames, 31);
}

TEST_F(CharacterStepsTest, PointsAreLookedUpWhenBuildingAndAMissingOneThrowsAtOnce) {
    Game& g = *game;
    ActionListBuilder b(g, "points");
    // Bed is looked up now, so clearing the points afterwards does not affect this step.
    b.teleportToPoint(g.player, "Bed");
    g.level.points.clear();
    try {
        b.goToPoint(g.player, "Nowhere");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        // The message gives the tag's text and its hash printed as a signed 32-bit number.
        EXPECT_STREQ(e.what(), ("getPointByTag: not found: Nowhere(" + std::to_string(int32_t(hashName("Nowhere"))) + ")").c_str());
    }
    // The failed call added nothing; only the teleport step is in the list.
    ASSERT_EQ(b.mainList.actions.size(), 1u);
    Game::playActionList(b.takeList());
    frame();
    // The teleport applies Bed's position and angle, which were copied when the step was built.
    EXPECT_EQ(g.player.position, psyqo::Vec3::fromRaw(100, 200, 300));
    EXPECT_EQ(g.player.yaw, 512);
}

TEST_F(CharacterStepsTest, GoToPointWalksToThePointAndTurnsToItsAngle) {
    Game& g = *game;
    ActionListBuilder b(g, "to bed");
    // The step walks first, then turns to the point's angle of 512 once hasTarget is cleared.
    b.goToPoint(g.player, "Bed");
    Game::playActionList(b.takeList());
    frame();
    EXPECT_EQ(g.player.target, psyqo::Vec3::fromRaw(100, 200, 300));
    g.player.hasTarget = 0;
    frame();
    EXPECT_EQ(g.player.turnTargetYaw, 512);
}

TEST_F(CharacterStepsTest, TurnTowardAnNpcAndWaitForAClip) {
    Game& g = *game;
    // Tori stands straight along negative x, and the player turns to face her within one frame.
    g.characters[0].position = psyqo::Vec3::fromRaw(-4096, 0, 0);
    ActionListBuilder b(g, "greet");
    // The doFunc sets flashLevel to 7 as a marker that the wait for Wave is over.
    b.rotateTowards(g.player, g.characters[0], -1).setAnimAndWait(g.player, "Wave").doFunc([&g] { g.flashLevel = 7; });
    Game::playActionList(b.takeList());
    g.flashLevel = 0;
    frame();
    EXPECT_EQ(g.player.yaw, -512);
    ASSERT_NE(g.player.animator.current, nullptr);
    EXPECT_EQ(g.player.animator.current->name.hash, StringHash("Wave").hash);
    int frames = 0;
    // Animation is advanced by hand each frame until the marker appears, capped at 100 frames.
    while (g.flashLevel != 7 && frames < 100) {
        g.player.animator.advance(g.frameDt);
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 13);
}

TEST_F(CharacterStepsTest, WaitingForALoopingClipDoesNotHoldTheCutscene) {
    Game& g = *game;
    ActionListBuilder b(g, "idle");
    // Idle loops, so the wait ends in the first frame and the marker runs at once.
    b.setAnimAndWait(g.player, "Idle").doFunc([&g] { g.flashLevel = 9; });
    Game::playActionList(b.takeList());
    g.flashLevel = 0;
    frame();
    EXPECT_EQ(g.flashLevel, 9);
}

TEST_F(CharacterStepsTest, StepsForACharacterThatIsNotInTheGameAreRefused) {
    // This character is neither the player nor in g.characters.
    CharacterObject stranger;
    stranger.tag = "Stranger";
    ActionListBuilder b(*game, "stranger");
    // The builder refuses the step when it is built and adds nothing.
    EXPECT_THROW(b.setAnim(stranger, "Wave"), std::runtime_error);
    EXPECT_TRUE(b.mainList.actions.empty());
}

TEST_F(CharacterStepsTest, SwitchLevelWaitsUntilTheGameIsBackInACutscene) {
    Game& g = *game;
    ActionListBuilder b(g, "travel");
    b.switchLevel("korum_bw", "Arrival").doFunc([&g] { g.flashLevel = 3; });
    g.flashLevel = 0;
    Game::playActionList(b.takeList());
    // Two frames in Gameplay leave the list still waiting.
    frame();
    frame();
    EXPECT_TRUE(Game::isActionListPlaying("travel"));
    // Once the state is Cutscene, the next frame ends the wait, the marker runs and the list
    // finishes.
    g.gameState = GameState::Cutscene;
    frame();
    EXPECT_EQ(g.flashLevel, 3);
    EXPECT_FALSE(Game::isActionListPlaying("travel"));
}

}  // namespace
