// The gameplay pad rules on the real game in the house (with a plain level
// script, so nothing but the pad moves the player): the ground time that
// first person and sitting down need, first-person movement and looking, the
// follow camera's turning, the snowman form, Select, and what first person
// leaves unread.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class GameplayInputTest : public testing::Test {
protected:
    void SetUp() override {
        game().levelScriptFactory = createPlainLevelScript;
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
        ASSERT_TRUE(game().playerControl);
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }

    // Back to plain play between the rows of a table. A frame with nothing
    // pressed comes first: a button pressed in two frames running is held,
    // not pressed again.
    void resetPlay() {
        harness.leftStick(0, 0);
        harness.rightStick(0, 0);
        harness.step();
        Game::clearActionLists();
        if (game().firstPersonActive) game().setFPSMode(false);
        Game::clearActionLists();
        game().gameState = GameState::Gameplay;
        game().playerControl = true;
        game().onChairItem = false;
        game().player.seated = 0;
        game().player.goToIdle();
        game().followCamera.active = true;
        audio->played.clear();
    }
    // The refusal is one of two sounds, drawn at random.
    size_t refusals() const { return played("kv_muri.") + played("kv_cursor_error."); }
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const std::string& f : audio->played) n += f.find(file) != std::string::npos;
        return n;
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

// R2 needs more than 4095 of ground time, the chair more than 4096: at
// exactly 4096 the view switches but the player does not sit down.
TEST_F(GameplayInputTest, GroundTimeChoosesFirstPersonAndSitting) {
    struct Row {
        const char* button;
        int32_t groundTime;
        bool firstPerson;
        bool sitsDown;
    } rows[] = {
        {"R2", 0, false, false},        {"R2", 4095, false, false},     {"R2", 4096, true, false},
        {"Circle", 4096, false, false}, {"Circle", 4097, false, true},  {"Circle", 40960, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.button) + " at " + std::to_string(row.groundTime));
        resetPlay();
        game().equippedItem = KV::Item::Chair;
        game().groundTime = Fixed::fromRaw(row.groundTime);
        harness.press(row.button);
        harness.step();
        EXPECT_EQ(game().firstPersonActive, row.firstPerson);
        EXPECT_EQ(Game::isActionListPlaying("sit_down_cutscene"), row.sitsDown);
    }
}

// Without the follow camera R2 is refused.
TEST_F(GameplayInputTest, FirstPersonNeedsTheFollowCamera) {
    resetPlay();
    game().followCamera.active = false;
    game().groundTime = Fixed::fromInt(2);
    harness.press("R2");
    harness.step();
    EXPECT_FALSE(game().firstPersonActive);
    EXPECT_EQ(refusals(), 1u);
}

// One frame of the follow camera's turning: the shoulder buttons and the
// right stick turn it; the stick tilts it only past half way.
TEST_F(GameplayInputTest, TheFollowCameraTurnsByButtonsAndStick) {
    struct Row {
        const char* what;
        const char* held;
        int32_t rx, ry;
        int32_t yawStep, pitchStep;
    } rows[] = {
        {"L1", "L1", 0, 0, 13, 0},
        {"R1", "R1", 0, 0, -13, 0},
        {"stick right", nullptr, 4096, 0, -13, 0},
        // The shift rounds toward minus infinity: turning the other way is one step more.
        {"stick left", nullptr, -4096, 0, 14, 0},
        {"stick half way down", nullptr, 0, 2048, 0, 0},
        {"stick fully down", nullptr, 0, 4096, 0, -6},
        {"stick fully up", nullptr, 0, -4096, 0, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetPlay();
        game().followCamera.pitch = 0;
        if (row.held) harness.hold(row.held);
        harness.rightStick(row.rx, row.ry);
        harness.step();
        const Angle yaw = game().followCamera.yaw, pitch = game().followCamera.pitch;
        harness.step();
        EXPECT_EQ(game().followCamera.yaw - yaw, row.yawStep);
        EXPECT_EQ(game().followCamera.pitch - pitch, row.pitchStep);
        if (row.held) harness.release(row.held);
    }
}

// First person: the left stick walks along the view (the forward axis only
// past half way), Square runs; the right stick looks, the pitch kept within
// -297..338.
TEST_F(GameplayInputTest, FirstPersonMovesAlongTheViewAndClampsThePitch) {
    struct Row {
        const char* what;
        int32_t sx, sy;
        bool run;
        int32_t speedX, speedZ;  // in walk (1) or run (2) speeds, signed
    } rows[] = {
        {"right", 4096, 0, false, 1, 0},
        {"left, running", -4096, 0, true, -2, 0},
        {"half way forward", 0, -2048, false, 0, 0},
        {"fully forward", 0, -4096, false, 0, 1},
        {"fully back", 0, 4096, false, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        resetPlay();
        game().firstPersonActive = true;
        // Square counts as held from its second frame down.
        if (row.run) {
            harness.hold("Square");
            harness.step();
        }
        game().camera.yaw = 0;
        game().camera.pitch = 0;
        game().camera.rotation = Matrix33::identity();
        harness.leftStick(row.sx, row.sy);
        harness.step();
        const int32_t walk = game().player.walkSpeed.raw(), run = game().player.runSpeed.raw();
        auto speed = [&](int32_t n) { return n == 0 ? 0 : (n > 0 ? 1 : -1) * (std::abs(n) == 2 ? run : walk); };
        EXPECT_EQ(game().player.moveInput.x.raw(), speed(row.speedX));
        EXPECT_EQ(game().player.moveInput.z.raw(), speed(row.speedZ));
        if (row.run) harness.release("Square");
    }

    resetPlay();
    game().firstPersonActive = true;
    harness.rightStick(0, 4096);
    harness.step(400);
    EXPECT_EQ(game().camera.pitch, -297);
    harness.rightStick(0, -4096);
    harness.step(400);
    EXPECT_EQ(game().camera.pitch, 338);
    harness.rightStick(0, 2048);
    harness.step(10);
    EXPECT_EQ(game().camera.pitch, 338) << "half way tilts nothing";
}

// In first person Start, Select and Cross are not read.
TEST_F(GameplayInputTest, FirstPersonLeavesTheOtherButtonsUnread) {
    for (const char* button : {"Start", "Select"}) {
        SCOPED_TRACE(button);
        resetPlay();
        game().firstPersonActive = true;
        harness.press(button);
        harness.step();
        EXPECT_EQ(game().gameState, GameState::Gameplay);
        EXPECT_FALSE(Game::isActionListPlaying("pinch_cheek"));
        EXPECT_TRUE(audio->played.empty());
    }
}

// Circle with the hat and scarf: refused where no snow falls; otherwise the
// snowman form and back, halving and doubling the walk speed.
TEST_F(GameplayInputTest, CircleTogglesTheSnowmanFormWhereSnowFalls) {
    resetPlay();
    game().addItem(KV::Item::HatAndScarf);
    game().equippedItem = KV::Item::HatAndScarf;
    const int32_t walk = game().player.walkSpeed.raw();
    game().snowEmitter.enabled = false;
    harness.press("Circle");
    harness.step();
    EXPECT_FALSE(game().playerTransformed);
    EXPECT_EQ(refusals(), 1u);

    resetPlay();
    game().snowEmitter.enabled = true;
    harness.press("Circle");
    harness.step();
    EXPECT_TRUE(game().playerTransformed);
    EXPECT_EQ(game().playerModel, StringHash("sefa_snowman.fm"));
    EXPECT_EQ(game().player.walkSpeed.raw(), walk / 2);

    resetPlay();
    harness.press("Circle");
    harness.step();
    EXPECT_FALSE(game().playerTransformed);
    EXPECT_EQ(game().playerModel, StringHash("sefa.fm"));
    // Halved and doubled in whole 4.12 steps: an odd speed comes back one less.
    EXPECT_EQ(game().player.walkSpeed.raw(), walk / 2 * 2);
}

// Select pinches the cheek when idle, and is refused in the snowman form;
// Start opens the pause menu on its first page and entry.
TEST_F(GameplayInputTest, SelectAndStart) {
    resetPlay();
    harness.press("Select");
    harness.step();
    EXPECT_TRUE(Game::isActionListPlaying("pinch_cheek"));

    resetPlay();
    game().playerTransformed = true;
    harness.press("Select");
    harness.step();
    EXPECT_FALSE(Game::isActionListPlaying("pinch_cheek"));
    EXPECT_EQ(refusals(), 1u);
    game().playerTransformed = false;

    resetPlay();
    game().pauseMenu.page = 1;
    game().pauseMenu.cursor = 2;
    harness.press("Start");
    harness.step();
    EXPECT_EQ(game().gameState, GameState::PauseMenu);
    EXPECT_EQ(game().pauseMenu.page, 0);
    EXPECT_EQ(game().pauseMenu.cursor, 0);
    EXPECT_EQ(played("kv_cursor_select."), 1u);
}

}  // namespace
