// Turning characters from a cutscene: toward another character or an angle,
// waiting for the timed turn.
#include <characters/actions/RotateTowardsAction.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

namespace {

class RotateTowardsActionTest : public testing::Test {
protected:
    void SetUp() override {
        player.tag = "Player";
        npcs.push_back(CharacterObject{});
        npcs[0].tag = "Tori";
    }
    CharacterRoster roster() { return {&player, &npcs}; }

    CharacterObject player;
    eastl::vector<CharacterObject> npcs;
};

TEST_F(RotateTowardsActionTest, FacingTheOtherAlreadyIsDoneWithoutATurn) {
    // Tori stands straight ahead (+z), which is yaw 0.
    npcs[0].position = psyqo::Vec3::fromRaw(0, 0, 4096);
    player.yaw = 0;
    RotateTowardsAction turn(CharacterRef(roster(), player), CharacterRef(roster(), npcs[0]), 4096);
    EXPECT_TRUE(turn.start());
    EXPECT_EQ(player.turnDuration, Fixed{});
    EXPECT_TRUE(turn.isFinished());
}

TEST_F(RotateTowardsActionTest, TurnsTowardTheOtherAndEndsWithTheTimedTurn) {
    // Tori stands to the right (+x): a quarter turn, half a second at speed 4096.
    npcs[0].position = psyqo::Vec3::fromRaw(4096, 0, 0);
    RotateTowardsAction turn(CharacterRef(roster(), player), CharacterRef(roster(), npcs[0]), 4096);
    EXPECT_FALSE(turn.start());
    EXPECT_EQ(turn.angle, 512);
    int frames = 0;
    while (!turn.isFinished() && frames < 100) {
        player.updateRotation(kFrame);
        ++frames;
    }
    EXPECT_EQ(player.yaw, 512);
    EXPECT_EQ(frames, 31);
}

TEST_F(RotateTowardsActionTest, FixedAngleTurnsTheNpcFoundWhenTheStepRuns) {
    RotateTowardsAction turn(CharacterRef(roster(), npcs[0]), -1024, -1);
    npcs.insert(npcs.begin(), CharacterObject{});
    // A negative speed turns at once.
    EXPECT_FALSE(turn.start());
    EXPECT_EQ(npcs[1].yaw, -1024);
    EXPECT_EQ(npcs[0].yaw, 0);
    EXPECT_TRUE(turn.isFinished());
}

}  // namespace
