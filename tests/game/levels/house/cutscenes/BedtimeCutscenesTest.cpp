// The sleep cycle on the real game in the demo house: going to bed, the
// countdown, the capture into the dream, the dream voice, pinching the cheek
// awake and in a dream (also from another world), waking and getting up;
// the walk speed through it all, also in the snowman form; and a wake-up in
// a level whose script is not the house's.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const StringHash kGoToBed = "go_to_bed_cutscene";
const StringHash kGetOutOfBed = "get_out_of_bed_cutscene";
const StringHash kPinchCheek = "pinch_cheek";
constexpr int32_t kWalkSpeed = 737;

class BedtimeCutscenesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
        audio = std::make_unique<RecordingAudioManager>();
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    size_t played(const std::string& stem) const {
        size_t n = 0;
        for (const std::string& f : audio->played) n += f.find(stem) != std::string::npos;
        return n;
    }
    psyqo::Vec3 point(const char* tag) { return game().level.getPointByTag(hashName(tag), tag).position; }
    bool objectShown(const char* tag) { return game().level.getObjectByTag(hashName(tag), tag).part.enabled; }
    bool stepUntil(const std::function<bool()>& done, int limit = 900) { return harness.stepUntil(done, limit); }
    bool inControl() {
        return game().playerControl && game().followCamera.active && !Game::isActionListPlaying(kGoToBed) &&
               !Game::isActionListPlaying(kGetOutOfBed) && !Game::isActionListPlaying(kPinchCheek);
    }
    // Goes to bed awake and steps until the dream has begun and the player
    // has control on the balcony.
    void fallAsleep() {
        game().playGoToBedCutscene();
        ASSERT_TRUE(stepUntil([&] { return game().isDreaming && inControl(); }, 1200));
    }

    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(BedtimeCutscenesTest, AFullNightFromTheBedThroughTheDreamBackToTheBedroom) {
    Game& g = game();
    ASSERT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
    // She wakes facing into the room with the camera behind her and the bed
    // to the camera's left: walking that way ends against the bed. Cross there.
    harness.leftStick(-4096, 0);
    harness.step(150);
    harness.leftStick(0, 0);
    harness.step(2);
    ASSERT_NE(g.currentInteractionTrigger, -1);
    ASSERT_EQ(g.level.triggers[size_t(g.currentInteractionTrigger)].tag, StringHash("Bed"));
    harness.press("Cross");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kGoToBed));
    EXPECT_FALSE(g.playerControl);
    EXPECT_FALSE(g.collisionEnabled);
    EXPECT_FALSE(g.followCamera.active);
    // The walk to the bed is slowed by 2.5.
    EXPECT_EQ(g.player.walkSpeed.raw(), 294);

    // The countdown: each digit lit 31 frames and dark 31, the zero lit once.
    ASSERT_TRUE(stepUntil([&] { return g.bedCountdown.active; }));
    EXPECT_FALSE(objectShown("BlanketNormal"));
    EXPECT_TRUE(objectShown("BlanketWithSefa"));
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed) << "given back once the player lies down";
    std::vector<std::pair<int32_t, bool>> shown;
    std::vector<int> lengths;
    while (g.bedCountdown.active && lengths.size() < 20) {
        shown.emplace_back(g.bedCountdown.value, g.bedCountdown.visible);
        int frames = 0;
        const auto now = shown.back();
        // Cross in the countdown does nothing.
        if (shown.size() == 2) harness.press("Cross");
        while (g.bedCountdown.active && std::make_pair(g.bedCountdown.value, g.bedCountdown.visible) == now) {
            harness.step();
            ++frames;
        }
        lengths.push_back(frames);
    }
    const std::vector<std::pair<int32_t, bool>> expected = {{3, true}, {3, false}, {2, true}, {2, false},
                                                            {1, true}, {1, false}, {0, true}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(lengths, std::vector<int>(7, 31));
    EXPECT_TRUE(Game::isActionListPlaying(kGoToBed));
    EXPECT_FALSE(Game::isActionListPlaying(kGetOutOfBed));

    // The picture shrinks away, the dream begins, the picture grows back.
    EXPECT_EQ(g.gameState, GameState::CaptureEffect);
    EXPECT_TRUE(g.capture.shrinking);
    EXPECT_TRUE(g.psxGpu.syncAfterDraw);
    ASSERT_TRUE(stepUntil([&] { return g.isDreaming; }));
    EXPECT_EQ(g.gameState, GameState::CaptureEffect);
    EXPECT_FALSE(g.capture.shrinking);
    EXPECT_TRUE(objectShown("BlanketNormal"));
    EXPECT_FALSE(objectShown("Console"));
    EXPECT_FALSE(objectShown("ZIBOCables"));
    EXPECT_FALSE(objectShown("Gamepad"));
    EXPECT_EQ(SefaHouseLevelScript::of(g)->tvImage, 1);
    EXPECT_EQ(g.player.position, point("BalconySleep"));
    EXPECT_EQ(played("kv_dream."), 0u);
    ASSERT_TRUE(stepUntil([&] { return g.gameState == GameState::Gameplay; }));
    harness.step();
    EXPECT_FALSE(g.psxGpu.syncAfterDraw);
    EXPECT_EQ(played("kv_dream."), 1u);
    EXPECT_NE(g.dreamVoice, -1);
    EXPECT_FALSE(g.playerControl) << "the camera still glides";
    ASSERT_TRUE(stepUntil([&] { return inControl(); }));
    EXPECT_TRUE(g.collisionEnabled);
    EXPECT_EQ(g.followCamera.yaw, 1024);
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);

    // Select pinches the cheek: the picture shrinks away, the player wakes in
    // the real bed, the picture grows back and the player gets up.
    harness.press("Select");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kPinchCheek));
    ASSERT_TRUE(stepUntil([&] { return played("kv_pinch_cheek.") == 1; }));
    ASSERT_TRUE(stepUntil([&] { return !g.isDreaming; }));
    EXPECT_EQ(g.level.id, StringHash("korum")) << "no switch when waking in the house";
    EXPECT_EQ(g.gameState, GameState::CaptureEffect);
    EXPECT_EQ(g.dreamVoice, -1);
    EXPECT_EQ(g.wakeCount, 1u);
    EXPECT_EQ(g.screenFade.level, 0);
    EXPECT_FALSE(objectShown("BlanketNormal"));
    EXPECT_TRUE(objectShown("Console"));
    EXPECT_EQ(SefaHouseLevelScript::of(g)->tvImage, 2);
    // The bedroom's own look, whatever room the dream ended in.
    EXPECT_EQ(g.sky.subtractTint, 0x1B1B0Cu);
    EXPECT_EQ(g.sky.addTint, 0x0E1414u);
    EXPECT_EQ(g.player.position, point("HideSefaBed"));
    ASSERT_TRUE(stepUntil([&] { return Game::isActionListPlaying(kGetOutOfBed); }));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    ASSERT_TRUE(stepUntil([&] { return inControl(); }));
    EXPECT_TRUE(objectShown("BlanketNormal"));
    EXPECT_FALSE(objectShown("BlanketWithSefa"));
    EXPECT_TRUE(g.collisionEnabled);
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
    EXPECT_EQ(g.player.position.x, point("GetOutOfBedEnd").x);
    EXPECT_EQ(g.player.position.z, point("GetOutOfBedEnd").z);
    EXPECT_EQ(played("kv_go_to_bed."), 2u) << "lying down and getting up";
}

TEST_F(BedtimeCutscenesTest, PinchingTheCheekAwakeOnlyWinces) {
    Game& g = game();
    const psyqo::Vec3 at = g.player.position;
    harness.press("Select");
    harness.step();
    ASSERT_TRUE(Game::isActionListPlaying(kPinchCheek));
    EXPECT_FALSE(g.playerControl);
    int frames = 1;
    while (!inControl() && frames < 600) {
        harness.step();
        ++frames;
    }
    // The turn to the camera, then 1.5 s to the sound and 0.5 s after it.
    EXPECT_GE(frames, 121);
    EXPECT_LT(frames, 200);
    EXPECT_EQ(played("kv_pinch_cheek."), 1u);
    EXPECT_FALSE(g.isDreaming);
    EXPECT_EQ(g.wakeCount, 0u);
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_EQ(g.player.position, at);
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
}

TEST_F(BedtimeCutscenesTest, ADreamBedHoldsThePlayerUntilCrossGetsThemUp) {
    Game& g = game();
    g.isDreaming = true;
    g.playGoToBedCutscene();
    // Cross on the way to the bed does nothing.
    harness.step(10);
    harness.press("Cross");
    harness.step();
    EXPECT_TRUE(Game::isActionListPlaying(kGoToBed));
    ASSERT_TRUE(stepUntil([&] { return g.canGetOutOfBed; }));
    harness.step(300);
    EXPECT_TRUE(Game::isActionListPlaying(kGoToBed)) << "the dream bed keeps the player";
    EXPECT_FALSE(g.bedCountdown.active);
    EXPECT_EQ(g.player.position, point("HideSefaBed"));
    harness.press("Cross");
    harness.step(2);
    EXPECT_FALSE(Game::isActionListPlaying(kGoToBed));
    EXPECT_TRUE(Game::isActionListPlaying(kGetOutOfBed));
    ASSERT_TRUE(stepUntil([&] { return inControl(); }));
    EXPECT_TRUE(g.isDreaming);
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
}

// The walk speed after lying down and getting up, by form: the snowman's
// halved speed stays halved, so that leaving the form gives the normal
// speed back rather than twice it.
TEST_F(BedtimeCutscenesTest, GettingUpKeepsTheWalkSpeedOfThePlayersForm) {
    struct Row {
        const char* name;
        bool transformed;
        int32_t speedBefore;
        int32_t speedAfterGettingUp;
    };
    const Row rows[] = {
        {"plain form", false, 737, 737},
        {"snowman form", true, 368, 368},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Game& g = game();
        g.isDreaming = true;
        g.playerTransformed = row.transformed;
        g.player.walkSpeed = Fixed::fromRaw(row.speedBefore);
        g.playGoToBedCutscene();
        // The flag is left set by the last time in a dream bed until the
        // list's first step.
        harness.step();
        ASSERT_TRUE(stepUntil([&] { return g.canGetOutOfBed; }, 1200));
        EXPECT_EQ(g.player.walkSpeed.raw(), row.speedBefore);
        harness.press("Cross");
        ASSERT_TRUE(stepUntil([&] { return inControl(); }));
        EXPECT_EQ(g.player.walkSpeed.raw(), row.speedAfterGettingUp);
        if (row.transformed) {
            g.leaveSnowmanForm();
            EXPECT_EQ(g.player.walkSpeed.raw(), 736) << "twice the halved speed, not twice the normal one";
        }
    }
}

TEST_F(BedtimeCutscenesTest, RidingTheChairThereIsNoGoingToBed) {
    game().player.seated = 1;
    game().playGoToBedCutscene();
    EXPECT_FALSE(Game::isActionListPlaying(kGoToBed));
    EXPECT_TRUE(game().playerControl);
}

TEST_F(BedtimeCutscenesTest, WakingFromAnotherWorldReturnsToTheHouseAtTheWakeUpSpawn) {
    Game& g = game();
    fallAsleep();
    ASSERT_TRUE(harness.switchToLevel("korum_bw"));
    ASSERT_TRUE(g.isDreaming);
    g.equippedItem = KV::Item::HatAndScarf;
    g.snowEmitter.enabled = true;
    g.playerPinchCheekCutscene();
    ASSERT_TRUE(stepUntil([&] { return g.level.id == StringHash("korum") && !g.isDreaming; }, 1500));
    EXPECT_TRUE(harness.logged("spawn: WakeUp") || harness.logged("Spawn player at spawn 'WakeUp'"));
    EXPECT_EQ(g.player.position, point("HideSefaBed"));
    EXPECT_EQ(g.equippedItem, KV::Item::Chair) << "what was worn in the dream comes off";
    EXPECT_FALSE(g.snowEmitter.enabled);
    EXPECT_FALSE(g.skipFadeInWait);
    ASSERT_TRUE(stepUntil([&] { return inControl(); }));
    EXPECT_EQ(g.gameState, GameState::Gameplay);
    EXPECT_EQ(g.screenFade.level, 0);
    EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
}

// The debug menu can put the player in another level while a bedtime scene
// runs; the house's own look is then left alone instead of being asked of a
// script that is not the house's, whether the dream begins or ends there.
TEST_F(BedtimeCutscenesTest, TheDreamBeginsAndEndsUnderAnotherLevelsScriptWithoutTheHouseLook) {
    struct Row {
        const char* name;
        bool dreaming;
    };
    for (const Row row : {Row{"falling asleep", false}, Row{"waking", true}}) {
        SCOPED_TRACE(row.name);
        Game& g = game();
        g.isDreaming = row.dreaming;
        if (row.dreaming)
            g.playerPinchCheekCutscene();
        else
            g.playGoToBedCutscene();
        harness.step();
        g.levelScript = createPlainLevelScript(g, g.level.id);
        ASSERT_EQ(SefaHouseLevelScript::of(g), nullptr);
        ASSERT_TRUE(stepUntil([&] { return g.isDreaming != row.dreaming; }, 1200));
        EXPECT_TRUE(objectShown("Console")) << "the house's dream look was not applied";
        ASSERT_TRUE(stepUntil([&] { return inControl(); }));
        EXPECT_EQ(g.player.walkSpeed.raw(), kWalkSpeed);
    }
}

// The fourth wake-up of a run, and every 64th after it, turns the head; the
// next bedtime turns it back.
TEST_F(BedtimeCutscenesTest, TheFourthWakeUpTurnsTheHeadUntilTheNextBedtime) {
    Game& g = game();
    g.wakeCount = 3;
    g.isDreaming = true;
    g.playerPinchCheekCutscene();
    ASSERT_TRUE(stepUntil([&] { return !g.isDreaming; }, 600));
    EXPECT_EQ(g.wakeCount, 4u);
    EXPECT_TRUE(g.headTurnedOnWake);
    EXPECT_TRUE(g.player.lookAtActive);
    ASSERT_TRUE(stepUntil([&] { return inControl(); }));
    g.playGoToBedCutscene();
    ASSERT_TRUE(stepUntil([&] { return g.bedCountdown.active; }));
    EXPECT_FALSE(g.headTurnedOnWake);
    EXPECT_FALSE(g.player.lookAtActive);
}

}  // namespace
