#include <characters/character/CharacterObject.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// A character at the origin facing +z, with a head joint, its eyes 614 up.
CharacterObject looker(const char* tag, AnimationSet* set) {
    ModelInstance model;
    model.joints.resize(2);
    model.joints[1].name = StringHash("Head");
    model.joints[1].index = 1;
    CharacterObject c;
    c.setModel(std::move(model), set);
    c.tag = StringHash(tag);
    return c;
}

struct LookCase {
    const char* name;
    const char* tag;
    psyqo::Vec3 point;
    bool fixed;
    // Where the head ends up: tilt (negative looks up) and turn.
    Angle pitch, yaw;
};

class HeadLookAtTest : public testing::TestWithParam<LookCase> {};

TEST_P(HeadLookAtTest, HeadSettlesWithinItsLimits) {
    const LookCase& c = GetParam();
    AnimationSet set;
    CharacterObject character = looker(c.tag, &set);
    character.lookAtFixed = c.fixed;
    for (int i = 0; i < 200; ++i) character.updateHeadLookAt(c.point, kFrame);
    EXPECT_TRUE(character.lookAtActive);
    EXPECT_EQ(character.headPitch, c.pitch);
    EXPECT_NEAR(character.headYaw, c.yaw, 1);
    EXPECT_EQ(character.lookAtRotation, Quaternion::fromAngles(character.headPitch, character.headYaw));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HeadLookAtTest,
    testing::Values(LookCase{"Ahead", "Npc", psyqo::Vec3::fromRaw(0, 614, 1000), false, 0, 0},
                    // Far to the side: the turn stops at 225.
                    LookCase{"Side", "Npc", psyqo::Vec3::fromRaw(1000, 614, 100), false, 0, 225},
                    LookCase{"OtherSide", "Npc", psyqo::Vec3::fromRaw(-1000, 614, 100), false, 0, -225},
                    // Looking up steeply: the tilt stops at 123, the turn at 123.
                    LookCase{"Above", "Npc", psyqo::Vec3::fromRaw(200, 614 + 600, 200), false, -123, 123},
                    LookCase{"Below", "Npc", psyqo::Vec3::fromRaw(0, 614 - 800, 500), false, 51, 0},
                    LookCase{"Behind", "Npc", psyqo::Vec3::fromRaw(0, 614, -1000), false, 0, 0},
                    LookCase{"TooFar", "Npc", psyqo::Vec3::fromRaw(0, 614, 3000), false, 0, 0},
                    // The player glances only at what is nearly straight ahead.
                    LookCase{"PlayerSide", "Player", psyqo::Vec3::fromRaw(1000, 614, 100), false, 0, 0},
                    // A fixed point is looked at however far, with wide limits.
                    LookCase{"FixedFarSide", "Player", psyqo::Vec3::fromRaw(3000, 614, 3000), true, 0, 256},
                    LookCase{"FixedAbove", "Npc", psyqo::Vec3::fromRaw(0, 614 + 800, 500), true, -246, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadLookAtEdgeTest, PitchedCharacterKeepsItsAnimatedHeadInsteadOfEndingTheProgram) {
    AnimationSet set;
    CharacterObject character = looker("Npc", &set);
    character.pitch = 100;
    character.headYaw = 40;
    character.lookAtActive = 1;
    EXPECT_NO_THROW(character.updateHeadLookAt(psyqo::Vec3::fromRaw(1000, 614, 100), kFrame));
    EXPECT_FALSE(character.lookAtActive);
    EXPECT_EQ(character.headYaw, 40);
}

TEST(HeadLookAtEdgeTest, RunningTurnsTheLookAtOff) {
    AnimationSet set;
    Animation run;
    run.name = StringHash("Run");
    run.frameCount = 10;
    set.push_back(run);
    CharacterObject character = looker("Npc", &set);
    character.animator.setAnimation("Run"_sh);
    character.lookAtActive = 1;
    character.updateHeadLookAt(psyqo::Vec3::fromRaw(1000, 614, 100), kFrame);
    EXPECT_FALSE(character.lookAtActive);
    EXPECT_EQ(character.headYaw, 0);
}

TEST(HeadLookAtEdgeTest, PointAlmostStraightAboveLeavesTheHeadWhereItWas) {
    AnimationSet set;
    CharacterObject character = looker("Npc", &set);
    character.headYaw = 77;
    character.headPitch = -30;
    character.updateHeadLookAt(psyqo::Vec3::fromRaw(100, 3000, 50), kFrame);
    EXPECT_EQ(character.headYaw, 77);
    EXPECT_EQ(character.headPitch, -30);
}

TEST(HeadLookAtEdgeTest, WithoutJointsNothingHappens) {
    CharacterObject character;
    character.updateHeadLookAt(psyqo::Vec3::fromRaw(0, 614, 1000), kFrame);
    EXPECT_FALSE(character.lookAtActive);
}

// The narrower turn of a raised look starts at an elevation of 82 itself: at
// 81 the head still turns to 225, at 82 only to 123.
TEST(HeadLookAtEdgeTest, TheNarrowTurnOfARaisedLookStartsAt82) {
    const auto elevationOf = [](int32_t rise, int32_t ahead) { return (fixedAtan2(rise, ahead) >> 5) & 2047; };
    for (const auto& [elevation, turn] : {std::pair<Angle, Angle>{81, 225}, {82, 123}}) {
        SCOPED_TRACE(elevation);
        // A point ahead and above at exactly that elevation (not every
        // distance ahead has one).
        int32_t rise = 0, ahead = 300;
        for (; ahead < 500; ++ahead) {
            for (rise = 0; elevationOf(rise, ahead) < elevation; ++rise) {
            }
            if (elevationOf(rise, ahead) == elevation) break;
        }
        ASSERT_EQ(elevationOf(rise, ahead), elevation);
        AnimationSet set;
        CharacterObject character = looker("Npc", &set);
        const psyqo::Vec3 point = psyqo::Vec3::fromRaw(1000, 614 + rise, ahead);
        for (int i = 0; i < 200; ++i) character.updateHeadLookAt(point, kFrame);
        EXPECT_NEAR(character.headYaw, turn, 1);
    }
}

}  // namespace
