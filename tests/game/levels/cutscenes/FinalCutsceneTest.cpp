// The final cutscene on the real game in the dream hall: the turn to the
// camera, the pose with the peace sign and the kalimba, the end-of-demo
// notice that waits for Cross, and the way back to normal control.
#include <GameHarness.h>
#include <GameInLevel.h>
#include <RecordingAudioManager.h>

#include <engine/core/StringTable.h>
#include <engine/math/Trigonometry.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts in the dream hall of the house, recording sounds, with the kalimba sound
// available for the cutscene.
class FinalCutsceneTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Nexus"));
        audio = std::make_unique<RecordingAudioManager>();
        // The cutscene plays the kalimba, so its sound is registered here whenever the house has
        // not done so.
        if (!game().houseSounds.kalimba) game().houseSounds.kalimba = registerSound("kv_kalimba.wav");
    }
    void TearDown() override { audio.reset(); }
    Game& game() { return harness.game(); }
    // Whether the right hand's peace-sign part is shown.
    bool handPeaceShown() { return game().player.getPart(hashName("HandPeace.R"), "HandPeace.R").enabled; }
    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(FinalCutsceneTest, ThePlayerPosesForTheCameraUntilTheNoticeIsConfirmed) {
    // Turned away from the camera.
    game().player.yaw = game().camera.yaw;
    game().playFinalCutsceneKV();
    EXPECT_TRUE(game().finalCutscenePlayed);
    harness.step();
    EXPECT_FALSE(game().playerControl);

    // Steps until the end-of-demo notice appears, capped at 600 frames.
    for (int i = 0; i < 600 && !game().notification.active; ++i) harness.step();
    ASSERT_TRUE(game().notification.active);
    EXPECT_EQ(game().notification.text, getString("COMPLETED_THE_DEMO"));
    // fixedAtan2 takes the x and z offsets from the player to the camera, and its 16-bit result is
    // shifted down 5 bits onto the scale the player's yaw uses.
    const Angle toCamera = Angle(uint16_t(fixedAtan2(game().camera.position.x.raw() - game().player.position.x.raw(),
                                                     game().camera.position.z.raw() - game().player.position.z.raw())) >>
                                 5);
    EXPECT_EQ(wrapAngle(game().player.yaw - toCamera), 0) << "she faces the camera";
    EXPECT_TRUE(handPeaceShown());
    EXPECT_TRUE(game().player.lookAtFixed);
    ASSERT_GE(game().kalimba.voice, 0);
    EXPECT_TRUE(voiceFades[size_t(game().kalimba.voice)].fadeIn);
    EXPECT_EQ(voiceFades[size_t(game().kalimba.voice)].topVolume, 8191);
    // Kept here because the kalimba voice becomes -1 once the cutscene ends, and the fade-out is
    // then read from this slot.
    const int music = game().kalimba.voice;

    harness.step(120);
    EXPECT_TRUE(Game::isActionListPlaying("final_cutscene")) << "the notice waits for the player";
    harness.press("Cross");
    // Ten frames after Cross, the notice and the peace sign are gone while control is still held;
    // forty more frames end the list and give control back.
    harness.step(10);
    EXPECT_FALSE(game().notification.active);
    EXPECT_FALSE(game().playerControl);
    EXPECT_FALSE(handPeaceShown());
    harness.step(40);
    EXPECT_FALSE(Game::isActionListPlaying("final_cutscene"));
    EXPECT_TRUE(game().playerControl);
    EXPECT_EQ(game().kalimba.voice, -1);
    EXPECT_FALSE(voiceFades[size_t(music)].fadeIn) << "the music fades out";
}

}  // namespace
