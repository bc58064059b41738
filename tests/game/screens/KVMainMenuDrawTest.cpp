// What the player sees of the title screen and the instruction pages: the
// composed 320x240 frames compared with the pictures kept beside this test.
#include <GameHarness.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using Screen = KVMainMenuScreen;

class TitlePictures : public ::testing::Test {
protected:
    TitlePictures() { harness.drawPixels(); }
    void SetUp() override {
        harness.prepare();
        harness.step(2);
    }
    Screen& screen() { return harness.game().mainMenu; }
    void expectPicture(const std::string& name) {
        const reference::Comparison result = reference::compareWithReference(harness.frame(), "game/screens", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    // From the title through the pages up to the given page, shown whole.
    void showPage(int32_t page) {
        for (int frame = 0; frame < 800; ++frame) {
            if (screen().state == Screen::PageShown && screen().page == page) break;
            if (screen().state == Screen::Title || screen().state == Screen::PageShown) harness.press("Cross");
            harness.step();
        }
        ASSERT_EQ(screen().state, Screen::PageShown);
        ASSERT_EQ(screen().page, page);
        harness.step();
    }

    GameHarness harness;
};

TEST_F(TitlePictures, TitleScreen) { expectPicture("title"); }

TEST_F(TitlePictures, InstructionPages) {
    for (int32_t page = 0; page < Screen::kPageCount; ++page) {
        showPage(page);
        expectPicture("instructions_page" + std::to_string(page));
    }
}

TEST_F(TitlePictures, DissolveHalfWay) {
    showPage(0);
    harness.press("Cross");
    while (screen().state == Screen::PageShown || screen().blackCells() < Screen::kCellCount / 2) harness.step();
    expectPicture("dissolve_half");
}

}  // namespace
