// The chair cutscenes on the real game in the demo house: sitting down on the
// floor with the chair effect and getting up (also with a clip the data
// lacks), taking the desk chair awake and in a dream, getting off it, the
// dream's chair ride and its end at the desk, and waking from the ride.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>
#include <characters/states/ChairIdleState.h>
#include <game/levels/house/SefaHouseLevelScript.h>
#include <game/overlays/IrisMask.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The spot the sit-at-desk cutscene puts the player on, and where the chair ride returns them.
// With the player facing yaw 0, getting off the chair lands them 410 raw units along z from it.
const psyqo::Vec3 kDeskSeat = psyqo::Vec3::fromRaw(1130, 0, -38040);
// Camera pose expected at the end of the awake sit: pitch 154 and yaw 1035.
const CameraTransform kDeskView{psyqo::Vec3::fromRaw(1129, 1366, -36645), {154, 1035}};
// Raw iris radius once the awake desk sit has finished. In a dream the iris stays at kNoIris
// instead.
constexpr int32_t kIrisAtDesk = 319488;

// Each test starts in the demo house level "korum" with a fresh harness. The house script is
// looked up once, and sounds are recorded so that played() can count them.
class ChairCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
        house = SefaHouseLevelScript::of(game());
        ASSERT_NE(house, nullptr);
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    // The limit defaults to 900 frames. Reaching it returns false, so the ASSERTs around it fail
    // instead of waiting forever.
    bool stepUntil(const std::function<bool()>& done, int limit = 900) { return harness.stepUntil(done, limit); }
    // True only when none of the six chair lists is playing. This lets every cutscene here use one
    // end condition, whichever list it started.
    bool listsDone() {
        for (const char* list : {"sit_down_cutscene", "stand_up_cutscene", "sit_at_desk", "get_off_chair",
                                 "chair_effect", "chair_effect_stop"})
            if (Game::isActionListPlaying(list)) return false;
        return true;
    }
    StaticObject& object(const char* tag) { return game().level.getObjectByTag(hashName(tag), tag); }
    // Gives an empty hash when no clip is current, so a comparison fails rather than dereferencing
    // null.
    StringHash clip() { return game().player.animator.current ? game().player.animator.current->name : StringHash(); }
    // Counts plays, not distinct files: two plays of one sound give 2. Stems end in a dot so that,
    // for example, "kv_step." cannot match a longer name that only begins with it.
    size_t played(const std::string& stem) const {
        size_t n = 0;
        for (const std::string& f : audio->played) n += f.find(stem) != std::string::npos;
        return n;
    }
    // Sits at the desk and steps until the desk is the player's.
    void sitAtDesk() {
        house->playSitAtChairCutscene();
        ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
        ASSERT_TRUE(game().player.atDesk);
    }

    GameHarness harness;
    SefaHouseLevelScript* house = nullptr;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(ChairCutscenesTest, SittingDownOnTheFloorAndGettingUp) {
    Game& g = game();
    g.playSitDownCutscene();
    harness.step();
    EXPECT_FALSE(g.playerControl);
    EXPECT_EQ(clip(), StringHash("SitStart"));
    EXPECT_EQ(played("kv_go_to_bed."), 1u);
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    EXPECT_TRUE(g.onChairItem);
    EXPECT_TRUE(g.playerControl);

    g.playStandUpCutscene();
    harness.step();
    EXPECT_EQ(clip(), StringHash("SitStart"));
    EXPECT_LT(g.player.animator.speed, 0) << "the sitting clip runs backwards";
    // Starts at 1 to count the step already taken after the stand-up call. The limit of 300 stops
    // the loop if the list never ends.
    int frames = 1;
    while (!listsDone() && frames < 300) {
        harness.step();
        ++frames;
    }
    // 1.5 s at 68 per frame.
    EXPECT_EQ(frames, 91);
    EXPECT_FALSE(g.onChairItem);
    EXPECT_TRUE(g.playerControl);
    EXPECT_EQ(played("kv_go_to_bed."), 2u);
}

TEST_F(ChairCutscenesTest, SittingDownWithoutTheSittingClipEndsAtOnce) {
    Game& g = game();
    // Renaming the clip in the player's set leaves the sit-down list with no "SitStart" to find.
    for (Animation& a : g.playerAnimations)
        if (a.name == StringHash("SitStart")) a.name = StringHash("NotInThisSet");
    harness.capturing([&] { g.playSitDownCutscene(); });
    harness.step();
    EXPECT_TRUE(listsDone()) << "the list does not wait for a clip it cannot play";
    EXPECT_TRUE(g.onChairItem);
    EXPECT_TRUE(g.playerControl);
}

TEST_F(ChairCutscenesTest, TakingTheDeskChairAwakeClosesTheIrisAndTurnsToTheDesk) {
    Game& g = game();
    // Yaw 0 is 1024 away from the desk direction -1024. The turn therefore takes 2867 time units,
    // about 42 frames at 68 each, so at 20 frames the yaw must lie strictly between.
    g.camera.yaw = 0;
    house->playSitAtChairCutscene();
    harness.step();
    EXPECT_FALSE(g.playerControl);
    EXPECT_FALSE(g.collisionEnabled);
    EXPECT_EQ(g.player.position, kDeskSeat);
    EXPECT_EQ(g.player.yaw, 1024);
    EXPECT_TRUE(object("LampLight").part.enabled);
    // The camera swings toward -1024 for 2867 / 68 frames.
    harness.step(20);
    EXPECT_LT(g.camera.yaw, 0);
    EXPECT_GT(g.camera.yaw, -1024);
    EXPECT_EQ(g.followCamera.yaw, g.camera.yaw);
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    EXPECT_TRUE(g.player.atDesk);
    EXPECT_FALSE(g.player.seated);
    EXPECT_FALSE(g.followCamera.active);
    EXPECT_FALSE(g.playerControl);
    EXPECT_EQ(g.iris.radius.raw(), kIrisAtDesk);
    EXPECT_TRUE(g.iris.wobble);
    EXPECT_EQ(g.camera.pose().position, kDeskView.position);
    EXPECT_EQ(g.camera.pitch, kDeskView.rotation[0]);
    EXPECT_EQ(g.camera.yaw, kDeskView.rotation[1]);
}

TEST_F(ChairCutscenesTest, FacingTheDeskAlreadyTheCameraTurnIsImmediate) {
    Game& g = game();
    // -3072 is -1024 plus a whole turn of -2048, so the camera already faces the desk. The turn
    // time is 0, and one step leaves the follow camera at -1024.
    g.camera.yaw = -1024 - 2048;
    house->playSitAtChairCutscene();
    harness.step();
    EXPECT_EQ(g.followCamera.yaw, -1024);
}

TEST_F(ChairCutscenesTest, GettingOffTheChairOpensTheIrisAndTurnsTheSeatBack) {
    Game& g = game();
    sitAtDesk();
    // 1500 is nearer 2048 than 0, so the seat turns upward through 1774 toward 2048 and ends
    // stored as 0.
    object("ChairTop").yaw = 1500;
    // Facing away from the desk.
    g.player.yaw = 0;
    house->playChairLeaveCutscene();
    harness.step();
    EXPECT_FALSE(g.player.atDesk);
    EXPECT_FALSE(object("LampLight").part.enabled);
    harness.step(20);
    EXPECT_GT(object("ChairTop").yaw, 1500) << "toward the nearest whole turn, 2048";
    EXPECT_GT(g.iris.radius.raw(), kIrisAtDesk);
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    EXPECT_EQ(object("ChairTop").yaw, 0);
    EXPECT_EQ(object("ChairTop").rotation, Matrix33::identity());
    EXPECT_EQ(g.player.position.x, kDeskSeat.x);
    EXPECT_EQ(g.player.position.z.raw(), kDeskSeat.z.raw() + 410);
    EXPECT_EQ(g.iris.radius.raw(), kNoIris);
    EXPECT_FALSE(g.iris.wobble);
    EXPECT_TRUE(g.playerControl);
    EXPECT_TRUE(g.collisionEnabled);
    EXPECT_TRUE(g.followCamera.active);
    EXPECT_EQ(g.camera.yaw, -1024);
    EXPECT_EQ(g.followCamera.yaw, -1024);
}

TEST_F(ChairCutscenesTest, TheDreamsChairRideAndItsEndAtTheDesk) {
    Game& g = game();
    // Set before sitting so the sit runs the dream branch, which leaves the iris open.
    g.isDreaming = true;
    sitAtDesk();
    EXPECT_EQ(g.iris.radius.raw(), kNoIris) << "no iris in a dream";

    house->playChairEffectCutscene();
    harness.step();
    EXPECT_FALSE(g.player.atDesk);
    EXPECT_EQ(clip(), StringHash("RotateFast"));
    EXPECT_EQ(played("kv_effect_get."), 1u);
    // The spin: a turn and a half in 23 steps of 136, the first two in the
    // frame the list starts (its start and its first update).
    int spin = 1;
    while (object("ChairTop").part.enabled && spin < 100) {
        // While the seat is drawn, it stays 1024 behind the player's yaw at every frame of the
        // spin.
        EXPECT_EQ(object("ChairTop").yaw, g.player.yaw - 1024);
        harness.step();
        ++spin;
    }
    EXPECT_EQ(spin, 22);
    EXPECT_TRUE(g.player.seated);
    EXPECT_FALSE(object("ChairBottom").part.enabled);
    EXPECT_FALSE(object("ChairShadow").part.enabled);
    // The lift dips below the floor, overshoots, and the drop comes back to 0.
    int32_t lowest = 0, highest = 0;
    // The player's walk speed becomes 287 only when the drop ends, so the loop samples the heights
    // of the lift and drop alone. listsDone() stops it if that never happens.
    while (g.player.walkSpeed.raw() != 287 && !listsDone()) {
        harness.step();
        lowest = std::min(lowest, g.player.position.y.raw());
        highest = std::max(highest, g.player.position.y.raw());
    }
    EXPECT_LT(lowest, 0);
    // 246 is the lift's top, liftHeight(4096). Only the overshoot, such as 269 at t = 3000, can
    // pass it.
    EXPECT_GT(highest, 246);
    EXPECT_EQ(g.player.position.y.raw(), 0);
    EXPECT_EQ(played("kv_step."), 2u);
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    EXPECT_TRUE(g.playerControl);
    EXPECT_TRUE(g.collisionEnabled);
    EXPECT_TRUE(g.followCamera.active);
    EXPECT_EQ(g.player.walkSpeed.raw(), 287);
    // One more frame is needed before the player's state reads as ChairIdleState.
    harness.step();
    EXPECT_EQ(g.player.state->getName(), ChairIdleState::kName);

    house->playExitChairRideCutscene();
    harness.step();
    EXPECT_FALSE(g.playerControl);
    // Walk speed is 164 while the exit ride runs and 737 once back at the desk.
    EXPECT_EQ(g.player.walkSpeed.raw(), 164);
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    EXPECT_EQ(g.player.position, kDeskSeat);
    EXPECT_EQ(g.player.yaw, 1024);
    EXPECT_FALSE(g.player.seated);
    EXPECT_TRUE(g.player.atDesk);
    EXPECT_TRUE(object("ChairTop").part.enabled);
    EXPECT_TRUE(object("ChairBottom").part.enabled);
    EXPECT_TRUE(object("ChairShadow").part.enabled);
    EXPECT_EQ(g.player.walkSpeed.raw(), 737);
    // The desk steering has the player from here: no walking away.
    EXPECT_FALSE(g.playerControl);
    EXPECT_FALSE(g.collisionEnabled);
    EXPECT_FALSE(g.followCamera.active);
}

// The ride leaves the seat turned a turn and a half; waking puts it back at
// the desk, its drawn rotation with it.
TEST_F(ChairCutscenesTest, WakingFromTheRideSetsTheSeatStraightAtTheDesk) {
    Game& g = game();
    g.isDreaming = true;
    sitAtDesk();
    house->playChairEffectCutscene();
    ASSERT_TRUE(stepUntil([&] { return listsDone(); }));
    ASSERT_TRUE(g.player.seated);
    // Built from yaw 0 and the seat's own pitch, so the comparison can differ only in yaw.
    Matrix33 straight;
    Matrix33::fromAngles(straight, 0, object("ChairTop").pitch);
    ASSERT_NE(object("ChairTop").rotation, straight) << "the ride turned the seat";

    g.playerPinchCheekCutscene();
    // Uses a longer limit than the default 900, for the pinch cutscene and the wake-up after it.
    ASSERT_TRUE(stepUntil([&] { return !g.isDreaming; }, 1200));
    EXPECT_TRUE(object("ChairTop").part.enabled);
    EXPECT_EQ(object("ChairTop").yaw, 0);
    EXPECT_EQ(object("ChairTop").rotation, straight);
}

}  // namespace
