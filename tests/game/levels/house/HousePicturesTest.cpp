// What the player sees of the house, drawn by the real game headless and
// compared with the pictures kept in tests/game/levels/house/reference
// (shown in docs/testing.md): the dream hall with its doors under the night sky,
// and the TV showing its picture with its glow.
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class HousePicturesTest : public testing::Test {
protected:
    HousePicturesTest() { harness.drawPixels(); }
    void expectPicture(const std::string& name) {
        const reference::Comparison result =
            reference::compareWithReference(harness.frame(), "game/levels/house", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    Game& game() { return harness.game(); }
    GameHarness harness;
};

TEST_F(HousePicturesTest, TheDreamHallWithItsDoors) {
    ASSERT_TRUE(harness.startAtMenu());
    game().isDreaming = true;
    ASSERT_TRUE(harness.switchToLevel("korum", "Nexus"));
    // Between the two rows of doors, facing the far wall's.
    game().player.position = psyqo::Vec3::fromRaw(35700, 0, -4900);
    game().player.yaw = 1024;
    game().followCamera.yaw = 0;
    game().camera.yaw = 0;
    game().followCamera.pitch = 40;
    harness.step(40);
    expectPicture("dream_hall");
}

TEST_F(HousePicturesTest, TheTVShowingItsPicture) {
    ASSERT_TRUE(harness.startInLevel("korum"));
    Game& g = game();
    SefaHouseLevelScript* house = SefaHouseLevelScript::of(g);
    ASSERT_NE(house, nullptr);
    house->playTurnTVCutscene(true);
    ASSERT_TRUE(harness.stepUntil([&] { return playingActionLists.empty(); }, 600));
    ASSERT_TRUE(house->tvOn);
    // A seat on the rug, looking at the set.
    g.followCamera.active = false;
    g.player.position = psyqo::Vec3::fromRaw(-900, 0, -36700);
    g.camera.setPose({psyqo::Vec3::fromRaw(-1250, 700, -36500), {60, 1100}});
    harness.step(2);
    expectPicture("tv_picture");
}

}  // namespace
