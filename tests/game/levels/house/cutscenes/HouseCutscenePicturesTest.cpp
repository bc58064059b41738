// What the player sees of the bedtime and desk cutscenes, drawn by the real
// game headless and compared with the pictures kept in
// tests/game/levels/house/cutscenes/reference (shown in docs/testing.md): the
// bedtime countdown over the view of the bed, its clock and digit blinking
// together, and the player seated at the desk behind the wobbling iris.
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class HouseCutscenePicturesTest : public testing::Test {
protected:
    HouseCutscenePicturesTest() { harness.drawPixels(); }
    void SetUp() override {
        ASSERT_TRUE(harness.startInLevel("korum"));
        harness.step(5);
    }
    void expectPicture(const std::string& name) {
        const reference::Comparison result =
            reference::compareWithReference(harness.frame(), "game/levels/house/cutscenes", name);
        EXPECT_TRUE(result.problem.empty()) << name << ": " << result.problem;
    }
    Game& game() { return harness.game(); }
    GameHarness harness;
};

TEST_F(HouseCutscenePicturesTest, TheBedtimeCountdown) {
    Game& g = game();
    g.playGoToBedCutscene();
    ASSERT_TRUE(harness.stepUntil([&] { return g.bedCountdown.active && g.bedCountdown.value == 2; }, 900));
    harness.step(5);
    ASSERT_TRUE(g.bedCountdown.visible);
    expectPicture("bedtime_countdown");
}

// The pixels of a rectangle of the frame, row by row.
std::vector<uint8_t> area(const reference::Picture& picture, int x, int y, int w, int h) {
    std::vector<uint8_t> out;
    for (int row = y; row < y + h; ++row) {
        const auto from = picture.rgb.begin() + (size_t(row) * size_t(picture.width) + size_t(x)) * 3;
        out.insert(out.end(), from, from + w * 3);
    }
    return out;
}

// Frame by frame through the countdown, the clock (top left) and the digit
// beside it against the same corners of the view just before the countdown
// began: both drawn in the lit half-seconds, neither in the dark ones.
TEST_F(HouseCutscenePicturesTest, TheCountdownsDigitGoesDarkWithItsClock) {
    Game& g = game();
    g.playGoToBedCutscene();
    reference::Picture before;
    ASSERT_TRUE(harness.stepUntil(
        [&] {
            if (g.bedCountdown.active) return true;
            before = harness.frame();
            return false;
        },
        900));
    const auto clock = [](const reference::Picture& p) { return area(p, 20, 5, 8, 15); };
    const auto digit = [](const reference::Picture& p) { return area(p, 37, 9, 6, 8); };
    // One letter a frame: L lit, d dark; what the countdown says and what
    // each corner shows.
    std::string said, clockShown, digitShown;
    while (g.bedCountdown.active) {
        const reference::Picture now = harness.frame();
        said += g.bedCountdown.visible ? 'L' : 'd';
        clockShown += clock(now) != clock(before) ? 'L' : 'd';
        digitShown += digit(now) != digit(before) ? 'L' : 'd';
        harness.step();
    }
    // 3, 2, 1 lit and dark half a second each, then 0 lit.
    ASSERT_EQ(said.size(), 7u * 31u);
    ASSERT_NE(said.find('d'), std::string::npos);
    EXPECT_EQ(clockShown, said);
    EXPECT_EQ(digitShown, said);
}

TEST_F(HouseCutscenePicturesTest, ThePlayerSeatedAtTheDesk) {
    Game& g = game();
    SefaHouseLevelScript::of(g)->playSitAtChairCutscene();
    ASSERT_TRUE(harness.stepUntil([&] { return g.player.atDesk != 0; }, 900));
    harness.step(10);
    expectPicture("seated_at_desk");
}

}  // namespace
