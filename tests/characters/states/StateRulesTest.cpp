/*
 * Checks the character state rules and how each state drives the animator. The StatesTest fixture
 * gives the character a one-joint model and an animation set holding six looping 30-frame clips,
 * one for each clip the states start. Parameterised rule cases set a prior state, grounded flag,
 * velocity and air time, then call updateState and compare the resulting state's name hash. Other
 * tests check the clip and cross-fade step each state starts, that re-entering the current state
 * changes nothing, the running playback speed, Move restoring its walk clip, and what goToIdle
 * clears.
 */
#include <characters/states/ChairIdleState.h>
#include <characters/states/ChairMoveState.h>
#include <characters/states/FallState.h>
#include <characters/states/IdleState.h>
#include <characters/states/JumpState.h>
#include <characters/states/MoveState.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A character with a skeleton and every clip the states start.
class StatesTest : public testing::Test {
protected:
    void SetUp() override {
        // These names must match the clips the states start, or clipName would read 0.
        for (const char* name : {"Idle", "Walk", "Jump", "Fall", "SitChair", "WalkChair"}) {
            Animation clip;
            clip.name = StringHash(name);
            clip.frameCount = 30;
            clip.flags = Animation::kLoopBit;
            set.push_back(clip);
        }
        ModelInstance model;
        model.joints.resize(1);
        // The character keeps a pointer to set, so set must outlive it.
        character.setModel(std::move(model), &set);
    }
    // Both return 0 when nothing is set, so a comparison fails instead of dereferencing null.
    uint32_t stateName() const { return character.state ? character.state->getName().hash : 0; }
    uint32_t clipName() const { return character.animator.current ? character.animator.current->name.hash : 0; }

    // Declared before character, set is destroyed after it, keeping the pointer passed to setModel
    // valid for the character's whole life.
    AnimationSet set;
    CharacterObject character;
};

struct RuleCase {
    const char* name;
    const char* before;
    bool grounded;
    int32_t vx, vy, vz;
    int32_t airTime;
    const char* after;
};

class StateRuleTest : public StatesTest, public testing::WithParamInterface<RuleCase> {};

// A name matching none of the four leaves the state unchanged.
void switchByName(CharacterObject& c, const char* name) {
    const std::string n = name;
    if (n == "Idle") c.switchState<IdleState>();
    if (n == "Move") c.switchState<MoveState>();
    if (n == "Jump") c.switchState<JumpState>();
    if (n == "Fall") c.switchState<FallState>();
}

TEST_P(StateRuleTest, NewStateFromGroundAndVelocity) {
    const RuleCase& c = GetParam();
    switchByName(character, c.before);
    character.grounded = c.grounded;
    character.velocity = psyqo::Vec3::fromRaw(c.vx, c.vy, c.vz);
    character.airTime = Fixed::fromRaw(c.airTime);
    character.updateState();
    EXPECT_EQ(stateName(), hashName(c.after));
}

// Grounded with no horizontal velocity is Idle even while vy is -205; any x or z, even -1, is
// Move. In the air, rising gives Jump, a vy of 0 keeps the state, and falling stays Move up to an
// air time of 41 and turns to Fall at 42.
INSTANTIATE_TEST_SUITE_P(
    Rules, StateRuleTest,
    testing::Values(RuleCase{"StillOnGround", "Move", true, 0, 0, 0, 0, "Idle"},
                    RuleCase{"WalkingX", "Idle", true, 614, 0, 0, 0, "Move"},
                    RuleCase{"WalkingZ", "Idle", true, 0, 0, -1, 0, "Move"},
                    RuleCase{"LandedStill", "Fall", true, 0, -205, 0, 900, "Idle"},
                    RuleCase{"LandedMoving", "Jump", true, 100, 0, 0, 900, "Move"},
                    RuleCase{"Rising", "Move", false, 100, 1, 0, 0, "Jump"},
                    // The top of a jump changes nothing.
                    RuleCase{"TopOfJump", "Jump", false, 0, 0, 0, 500, "Jump"},
                    // Off a ledge: still walking in the first frame, falling after 41.
                    RuleCase{"JustOffALedge", "Move", false, 100, -204, 0, 41, "Move"},
                    RuleCase{"Falling", "Move", false, 100, -204, 0, 42, "Fall"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatesTest, EachStateStartsItsClipWithItsCrossFade) {
    // Captureless lambdas convert to the plain function pointer enter.
    struct Entry {
        void (*enter)(CharacterObject&);
        const char* state;
        const char* clip;
        int32_t step;
    };
    const Entry entries[] = {
        {[](CharacterObject& c) { c.switchState<IdleState>(); }, "Idle", "Idle", 410},
        {[](CharacterObject& c) { c.switchState<MoveState>(); }, "Move", "Walk", 410},
        {[](CharacterObject& c) { c.switchState<JumpState>(); }, "Jump", "Jump", 205},
        {[](CharacterObject& c) { c.switchState<FallState>(); }, "Fall", "Fall", 328},
        {[](CharacterObject& c) { c.switchState<ChairIdleState>(); }, "ChairIdle", "SitChair", 410},
        {[](CharacterObject& c) { c.switchState<ChairMoveState>(); }, "ChairMove", "WalkChair", 2048},
    };
    // The entries run in order on one character, so each switch leaves the state of the entry
    // before it.
    for (const Entry& e : entries) {
        e.enter(character);
        EXPECT_EQ(stateName(), hashName(e.state));
        EXPECT_EQ(clipName(), hashName(e.clip)) << e.state;
        EXPECT_EQ(character.animator.blendStep, e.step) << e.state;
    }
}

// The state object, animator time and blend weight all survive, showing no restart or new
// cross-fade.
TEST_F(StatesTest, SwitchingToTheCurrentStateTouchesNothing) {
    character.switchState<MoveState>();
    const ICharacterState* state = character.state.get();
    for (int i = 0; i < 5; ++i) character.update(kFrame);
    const int32_t time = character.animator.time, weight = character.animator.blendWeight;
    character.switchState<MoveState>();
    EXPECT_EQ(character.state.get(), state);
    EXPECT_EQ(character.animator.time, time);
    EXPECT_EQ(character.animator.blendWeight, weight);
}

TEST_F(StatesTest, RunningSpeedsTheWalkUpWithoutRestartingIt) {
    character.switchState<MoveState>();
    character.update(kFrame);
    const int32_t time = character.animator.time;
    character.running = 1;
    character.update(kFrame);
    // Running plays the walk at 6144 against the normal 4096, while time keeps advancing rather
    // than resetting.
    EXPECT_EQ(character.animator.speed, 6144);
    EXPECT_GT(character.animator.time, time);
    character.running = 0;
    character.update(kFrame);
    EXPECT_EQ(character.animator.speed, 4096);
}

TEST_F(StatesTest, MoveBlendsBackToWalkWhenSomethingReplacedIt) {
    character.switchState<MoveState>();
    character.animator.setAnimation("Idle"_sh);
    character.update(kFrame);
    EXPECT_EQ(clipName(), hashName("Walk"));
    // Step 2048 is faster than the 410 Move uses on entry.
    EXPECT_EQ(character.animator.blendStep, 2048);
}

TEST_F(StatesTest, GoToIdleStopsEverything) {
    character.switchState<MoveState>();
    character.running = 1;
    character.hasTarget = 1;
    character.moveInput = psyqo::Vec3::fromRaw(100, 0, 0);
    character.velocity = psyqo::Vec3::fromRaw(100, 5, 0);
    // Starts a turn so that the later updateRotation can show goToIdle cancelled it: yaw stays
    // where it was.
    character.rotateTowards(1000, 4096);
    const Angle yaw = character.yaw;
    character.goToIdle();
    EXPECT_EQ(stateName(), hashName("Idle"));
    EXPECT_FALSE(character.running || character.hasTarget);
    EXPECT_EQ(character.velocity, psyqo::Vec3{});
    EXPECT_EQ(character.moveInput, psyqo::Vec3{});
    character.updateRotation(kFrame);
    EXPECT_EQ(character.yaw, yaw);
}

// Being seated decides ChairIdle over Idle even with hasTarget still set.
TEST_F(StatesTest, GoToIdleOnTheChairEndsSeatedEvenWithATarget) {
    character.switchState<ChairMoveState>();
    character.seated = 1;
    character.hasTarget = 1;
    character.goToIdle();
    EXPECT_EQ(stateName(), hashName("ChairIdle"));
    EXPECT_EQ(clipName(), hashName("SitChair"));
}

}  // namespace
