// What the player sees of the item, transform, egg, final and kalimba
// cutscenes, drawn by the real game headless and compared with the pictures
// kept in tests/game/levels/cutscenes/reference (shown in docs/testing.md).
#include <GameHarness.h>
#include <GameInLevel.h>

#include <pc/Audio/SoundRegistry.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Each test renders real frames, steps the game to one moment of a cutscene, and compares that
// single frame with the stored picture of that name.
class CutscenePicturesTest : public testing::Test {
protected:
    // Pixel drawing is switched on in the constructor, before any level starts, so every frame the
    // tests take has pixels to compare.
    CutscenePicturesTest() { harness.drawPixels(); }
    Game& game() { return harness.game(); }
    void expectPicture(const std::string& name) {
        const reference::Comparison result =
            reference::compareWithReference(harness.frame(), "game/levels/cutscenes", name);
        // An empty problem means the frame matched. Otherwise the problem is printed after the
        // picture's name.
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    void stepWhile(const char* list, int most) {
        // Stops at the cap even if the list is still playing; each test then asserts the state it
        // needs.
        for (int i = 0; i < most && Game::isActionListPlaying(list); ++i) harness.step();
    }
    GameHarness harness;
};

TEST_F(CutscenePicturesTest, TheItemIconRisesThenItsNameWaitsForCross) {
    ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Bedroom"));
    game().playGetItemCutscene(KV::Item::HatAndScarf);
    // The rise is kept in 4096ths of a pixel, so the picture is taken once the icon is 12 pixels
    // up, within 200 frames.
    for (int i = 0; i < 200 && game().itemGetIcon.rise < 12 * 4096; ++i) harness.step();
    ASSERT_TRUE(game().itemGetIcon.visible);
    expectPicture("item_get_icon");
    // The second picture waits for the notice's arrow to light, which marks the name as waiting
    // for Cross.
    for (int i = 0; i < 200 && !game().notification.arrowLit; ++i) harness.step();
    ASSERT_TRUE(game().notification.arrowLit);
    expectPicture("item_get_name");
}

TEST_F(CutscenePicturesTest, TheSnowman) {
    ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Nexus"));
    game().addItem(KV::Item::HatAndScarf);
    game().onItemEquipped(KV::Item::HatAndScarf);
    // The snow emitter is switched on by hand, so the snowman's picture includes the snow.
    game().snowEmitter.enabled = true;
    harness.press("Circle");
    harness.step();
    stepWhile("transform", 200);
    ASSERT_TRUE(game().playerTransformed);
    harness.step(10);
    expectPicture("snowman");
}

TEST_F(CutscenePicturesTest, AnEggLaidInTheDreamHall) {
    ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Nexus"));
    game().isDreaming = true;
    game().addItem(KV::Item::YukiOnna);
    game().onItemEquipped(KV::Item::YukiOnna);
    harness.step(60);
    harness.press("L2");
    harness.step();
    stepWhile("lay_egg", 300);
    // A camera of its own looks at the egg from beside her.
    const StaticObject& egg = game().level.getObjectByTag(hashName("YukiOnnaEgg"), "YukiOnnaEgg");
    // Switched off so the follow camera does not replace the pose that is set next.
    game().followCamera.active = false;
    // Looks down at pitch 102, turned 300 from the current camera yaw, aimed at a point 300 above
    // the egg.
    const Angle pitch = 102, yaw = Angle(game().camera.yaw + 300);
    game().camera.setPose(
        {game().cameraPositionFor(egg.position + psyqo::Vec3::fromRaw(0, 300, 0), pitch, yaw, false), {pitch, yaw}});
    harness.step(10);
    expectPicture("egg_laid");
}

TEST_F(CutscenePicturesTest, TheFinalCutscenesLastPoseWithItsNotice) {
    ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Nexus"));
    // Registered here only when the house has not already set it, since the final cutscene plays
    // the kalimba.
    if (!game().houseSounds.kalimba) game().houseSounds.kalimba = registerSound("kv_kalimba.wav");
    game().playFinalCutsceneKV();
    for (int i = 0; i < 900 && !game().notification.arrowLit; ++i) harness.step();
    ASSERT_TRUE(game().notification.arrowLit);
    expectPicture("final_cutscene");
}

TEST_F(CutscenePicturesTest, TheKalimbaScreen) {
    ASSERT_NO_FATAL_FAILURE(startInLevel(harness, "korum", "Bedroom"));
    game().playKalimbaEnterCutscene();
    stepWhile("kalimba_enter", 200);
    ASSERT_EQ(game().gameState, GameState::Kalimba);
    harness.step(40);
    expectPicture("kalimba_screen");
}

}  // namespace
