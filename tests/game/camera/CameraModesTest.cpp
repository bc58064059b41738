// The camera modes on the real game: first person on and off, with and
// without the follow camera, and the follow camera settling behind the
// player.
#include <GameHarness.h>
#include <RecordingAudioManager.h>

#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

namespace {

class CameraModesTest : public testing::Test {
protected:
    void SetUp() override {
        harness.prepare();
        for (int i = 0; i < 600 && !game().initialLoadDone; ++i) harness.step();
        ASSERT_TRUE(game().initialLoadDone);
        game().setPlayerModel("sefa.fm");
        game().gameState = GameState::Gameplay;
        game().player.position = psyqo::Vec3::fromRaw(1000, 0, -2000);
        game().player.yaw = 300;
        // No level is loaded: nothing to stand on, so the player must not fall.
        game().collisionEnabled = false;
        audio = std::make_unique<RecordingAudioManager>();
    }
    Game& game() { return harness.game(); }
    GameHarness harness;
    std::unique_ptr<RecordingAudioManager> audio;
};

TEST_F(CameraModesTest, FirstPersonOffWithoutTheFollowCameraRestoresThePoseExactly) {
    Camera& camera = game().camera;
    camera.position = psyqo::Vec3::fromRaw(1234, 567, -890);
    camera.pitch = 77;
    camera.yaw = -1500;
    game().followCamera.active = false;
    game().setFPSMode(true);
    EXPECT_TRUE(game().firstPersonActive);
    EXPECT_EQ(camera.position, psyqo::Vec3::fromRaw(1000, 451, -2000)) << "the eye: 369 + 82 above the feet";
    EXPECT_EQ(camera.pitch, 0);
    EXPECT_EQ(camera.yaw, 300);
    camera.yaw = 900;  // looking around
    camera.pitch = -100;
    game().setFPSMode(false);
    EXPECT_FALSE(game().firstPersonActive);
    EXPECT_EQ(camera.position, psyqo::Vec3::fromRaw(1234, 567, -890));
    EXPECT_EQ(camera.pitch, 77);
    EXPECT_EQ(camera.yaw, -1500);
    EXPECT_EQ(game().player.yaw, 900) << "the player faces where the eye looked";
}

// With the follow camera the eye glides in over 0.45 s while the view
// narrows from 250 to 230, and back out again.
TEST_F(CameraModesTest, FirstPersonWithTheFollowCameraGlidesAndZooms) {
    game().followCamera.active = true;
    harness.step(60);
    EXPECT_EQ(gte.H, 250);
    game().setFPSMode(true);
    EXPECT_TRUE(Game::isActionListPlaying("fpsMove"));
    harness.step(2);
    EXPECT_FALSE(game().playerControl);
    EXPECT_GT(gte.H, 230);
    EXPECT_LT(gte.H, 250);
    harness.step(30);
    EXPECT_FALSE(Game::isActionListPlaying("fpsMove"));
    EXPECT_TRUE(game().playerControl);
    EXPECT_EQ(gte.H, 230);
    EXPECT_EQ(game().camera.position, psyqo::Vec3::fromRaw(1000, 451, -2000));
    game().setFPSMode(false);
    harness.step(32);
    EXPECT_EQ(gte.H, 250);
    EXPECT_EQ(game().camera.pitch, game().followCamera.defaultPitch);
    EXPECT_EQ(game().followCamera.yaw, 300);
}

// Running on both axes pulls the camera back to 1475 and widens the view to
// 200, a unit a frame, all the way; stopping brings it back to 1147 and 250.
TEST_F(CameraModesTest, TheFollowCameraSettlesOnItsGoals) {
    game().followCamera.active = true;
    game().player.running = 1;
    game().player.velocity = psyqo::Vec3::fromRaw(300, 0, 300);
    int32_t previous = gte.H;
    for (int frame = 0; frame < 120; ++frame) {
        game().updateCamera();
        EXPECT_LE(std::abs(int32_t(gte.H) - previous), 1);
        previous = gte.H;
        game().player.velocity = psyqo::Vec3::fromRaw(300, 0, 300);
    }
    EXPECT_EQ(gte.H, 200);
    EXPECT_EQ(game().followCamera.distance, 1475);
    game().player.running = 0;
    for (int frame = 0; frame < 120; ++frame) game().updateCamera();
    EXPECT_EQ(gte.H, 250);
    EXPECT_EQ(game().followCamera.distance, 1147);
    // The camera hangs behind the look-at point along its view direction.
    const Camera& camera = game().camera;
    const psyqo::Vec3 target = game().player.position + game().followCamera.offset;
    for (int c = 0; c < 3; ++c) {
        const int32_t back = int32_t(int64_t(1147) * camera.rotation.at(2, c) / 4096);
        const Fixed& got = c == 0 ? camera.position.x : (c == 1 ? camera.position.y : camera.position.z);
        const Fixed& t = c == 0 ? target.x : (c == 1 ? target.y : target.z);
        EXPECT_EQ(got.raw(), t.raw() - back) << c;
    }
}

}  // namespace
