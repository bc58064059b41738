// The mini-game's picture as packets: the score's five digits, leading zeros
// included, the logo's fade-in, and the arena starting over once the room is
// no longer drawn under the picture.
#include <UiFixture.h>

#include <game/render/Sky.h>
#include <game/ui/UiPackets.h>
#include <game/screens/ZiboScreen.h>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using namespace uitest;

class ZiboScreenDrawTest : public UiFixture {
protected:
    // Emptying the chain's head and tail makes words() see only what this draw chains. With the
    // texture's u and v at 0, a sprite's u is its glyph's offset.
    void SetUp() override {
        UiFixture::SetUp();
        testGpu.head = testGpu.tail = nullptr;
        z.texture = uiTexture();
        z.texture.u = 0;
        z.texture.v = 0;
    }
    // The u of every sprite drawn at this y, by x.
    std::map<int32_t, uint32_t> spriteTexelsAt(int32_t y) {
        std::map<int32_t, uint32_t> out;
        for (const auto& w : words()) {
            if ((w[0] >> 24 & ~2u) != 0x64) continue;
            if (gpuprim::yOf(w[1]) == y) out[gpuprim::xOf(w[1])] = w[2] & 0xFF;
        }
        return out;
    }
    ZiboScreen z;
    Sky sky;
};

TEST_F(ZiboScreenDrawTest, TheScoreShowsFiveDigitsWithLeadingZeros) {
    struct Case {
        int32_t state;
        int32_t score;
        std::vector<uint32_t> digits;  // from x 211 to 243
    } const cases[] = {
        {ZiboPlaying, 7, {0, 0, 0, 0, 7}},
        {ZiboPlaying, 99999, {9, 9, 9, 9, 9}},
        {ZiboDying, 1310, {0, 1, 3, 1, 0}},
        {ZiboGameOver, 40, {0, 0, 0, 4, 0}},
    };
    // SetUp runs again for each case so that only this case's packets are read.
    for (const Case& c : cases) {
        SetUp();
        z.state = c.state;
        z.score = c.score;
        z.drawPicture(sky);
        const std::map<int32_t, uint32_t> seen = spriteTexelsAt(169);
        for (size_t i = 0; i < 5; ++i) {
            const int32_t x = 211 + int32_t(i) * 8;
            ASSERT_TRUE(seen.count(x)) << "score " << c.score << ": no digit at x " << x;
            // Digits are 8 pixels apart and 6 texels wide. Score 1310 gives 0, 1, 3, 1, 0 at x
            // 211, 219, 227, 235 and 243, with u 0, 6, 18, 6 and 0.
            EXPECT_EQ(seen.at(x), c.digits[i] * 6) << "score " << c.score << " digit at x " << x;
        }
    }
}

TEST_F(ZiboScreenDrawTest, TheLogoFadesInFaintThenHalfThenOpaque) {
    struct Case {
        int32_t frame;
        bool drawn;
        uint32_t semiMode;  // of the draw mode before it; 4 = no draw mode of its own
        bool semiTransparent;
    } const cases[] = {
        {200, false, 0, false}, {201, true, 3, true}, {206, true, 3, true},
        {207, true, 0, true},   {214, true, 0, true}, {215, true, 4, false},
    };
    // The logo is the sprite at (110, 187). It is missing at frame 200, then drawn
    // semi-transparent after a mode-3 draw mode for frames 201 to 206, and after a mode-0 draw
    // mode for frames 207 to 214. From frame 215 it is opaque with no draw mode of its own.
    for (const Case& c : cases) {
        SetUp();
        z.frameCounter = c.frame;
        z.logoShown = c.frame > 200;
        z.drawPicture(sky);
        const auto all = words();
        bool found = false;
        for (size_t i = 0; i < all.size(); ++i) {
            const auto& w = all[i];
            if ((w[0] >> 24 & ~2u) != 0x64 || w[1] != at(110, 187)) continue;
            found = true;
            EXPECT_EQ((w[0] >> 24 & 2u) != 0, c.semiTransparent) << "frame " << c.frame;
            const uint32_t before = all[i - 1][0];
            // The word just before the logo must be a draw-mode word. Its bits 5 and 6 give the
            // mode, and bit 0x200 marks dithering.
            const bool ownMode = before >> 24 == 0xE1 && c.semiMode != 4;
            if (c.semiMode != 4) {
                ASSERT_TRUE(ownMode) << "frame " << c.frame;
                EXPECT_EQ(before >> 5 & 3, c.semiMode) << "frame " << c.frame;
                EXPECT_TRUE(before & 0x200) << "frame " << c.frame << ": dithered";
            }
        }
        EXPECT_EQ(found, c.drawn) << "frame " << c.frame;
    }
}

// A hundred words stand in for the room's frame. At frame 9 the picture is chained after them. At
// frame 10 it restarts the arena, so it uses exactly what the picture uses alone.
TEST_F(ZiboScreenDrawTest, FromTheTenthFrameThePictureStartsTheArenaOver) {
    // What the room's 3D frame left in the arena before the picture.
    auto drawAfterTheRoom = [&](int32_t frame) {
        SetUp();
        for (int i = 0; i < 100; ++i) ui::chainWord(0xE1000000);
        z.frameCounter = frame;
        z.drawPicture(sky);
        return arenaUsed();
    };
    SetUp();
    for (int i = 0; i < 100; ++i) ui::chainWord(0xE1000000);
    const size_t room = arenaUsed();
    const size_t underTheRoom = drawAfterTheRoom(9);
    const size_t alone = drawAfterTheRoom(10);
    EXPECT_EQ(alone, underTheRoom - room);
}

}  // namespace
