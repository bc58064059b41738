// What the player sees of the pause menu: the main page with the status
// panel, and the item page with the three collectable items owned.
#include <GameHarness.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class PauseMenuPictures : public ::testing::Test {
protected:
    PauseMenuPictures() { harness.drawPixels(); }
    void SetUp() override {
        harness.prepare();
        harness.step();
        Game& g = harness.game();
        g.gameState = GameState::Gameplay;
        g.camera.position = psyqo::Vec3::fromRaw(0, 1024, -4096);
        harness.step();
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/screens", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }

    GameHarness harness;
};

TEST_F(PauseMenuPictures, MainPage) {
    harness.game().ownedItems.push_back(KV::Item::Instructions);
    harness.game().ownedItemSet.insert(KV::Item::Instructions);
    harness.press("Start");
    harness.step(2);
    ASSERT_EQ(harness.game().gameState, GameState::PauseMenu);
    expectPicture("pause_menu");
}

TEST_F(PauseMenuPictures, ItemPageWithTheThreeItems) {
    Game& g = harness.game();
    for (KV::Item item : {KV::Item::YukiOnna, KV::Item::HatAndScarf, KV::Item::Instructions}) {
        g.ownedItems.push_back(item);
        g.ownedItemSet.insert(item);
    }
    harness.press("Start");
    harness.step(2);
    harness.press("Cross");
    harness.step(2);
    harness.press("Right");
    harness.step(2);
    ASSERT_EQ(g.pauseMenu.page, PauseMenu::ItemPage);
    ASSERT_EQ(g.pauseMenu.cursor, 1);
    // The highlight's look at a known blink phase.
    g.pauseMenu.blink = true;
    g.pauseMenu.blinkTimer = Fixed::fromRaw(4096);
    harness.step();
    expectPicture("pause_items");
}

}  // namespace
