/*
 * Checks the HUD sprites cut from the UI texture: the sleep bubble over a sleeping character, the
 * item icon that rises and fades, the bed countdown clock and digit, and the notification arrow's
 * blink timing. The fixture gives every test a UI texture with 14 palettes from 0x7C00 upward. It
 * also gives a camera with its rotation loaded, so a point on the view axis projects to the screen
 * centre (160, 120). Packets are read back from the recording GPU chain and compared word by word.
 */
#include "DrawFixture.h"

#include <characters/character/CharacterObject.h>
#include <game/overlays/HudSprites.h>
#include <game/overlays/Notification.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class HudSpritesTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        ui.tpage = 0x2A5;  // blending bits 0x20, dithering, page 5
        ui.u = 0;
        ui.v = 0;
        // Tests pick palettes by index: 0x7C0B is entry 11, 0x7C09 entry 9, 0x7C00 entry 0. The
        // expected texture words carry only the low 16-bit palette value.
        for (uint32_t i = 0; i < 14; ++i) ui.cluts.push_back(0x10000u | (0x7C00 + i));
        camera.loadRotation();
    }
    TextureInfo ui;
    Camera camera;  // at the origin looking along +z
};

TEST_F(HudSpritesTest, SleepBubbleGrowsAndRisesWithTheAnimationFrame) {
    CharacterObject sleeper;
    sleeper.position = psyqo::Vec3::fromRaw(0, -640, 3000);  // the bubble point lands on the view axis
    sleeper.rotation = Matrix33::identity();
    struct Case {
        int frame;
        int dy;
        uint8_t u;
        int texW, texH, w, h;
    };
    // Each screen size is twice its texture size. Frame 0 draws a 3x3 cut at u 80 as 6x6 on the
    // centre, and frame 3 draws a 7x7 cut at u 96 as 14x14, 15 pixels higher.
    const Case cases[] = {{0, 0, 80, 3, 3, 6, 6}, {1, -2, 84, 5, 4, 10, 8}, {2, -8, 90, 6, 5, 12, 10},
                          {3, -15, 96, 7, 7, 14, 14}};
    for (const Case& c : cases) {
        testGpu.head = testGpu.tail = nullptr;
        drawSleepBubble(sleeper, camera, ui, c.frame);
        const std::vector<SeenPacket> seen = chained();
        ASSERT_EQ(seen.size(), 1u) << c.frame;
        const std::vector<uint32_t>& q = seen[0].words;
        EXPECT_EQ(q[0], 0x2C404040u) << c.frame;
        EXPECT_EQ(q[1], at(160, 120 + c.dy)) << c.frame;
        EXPECT_EQ(q[2], texcoord(c.u, 9, 0x7C0B)) << c.frame;
        EXPECT_EQ(q[7], at(160 + c.w, 120 + c.dy + c.h)) << c.frame;
        // The bottom-right texture corner is inclusive, hence the minus one on width and height.
        EXPECT_EQ(q[8], texcoord(uint8_t(c.u + c.texW - 1), uint8_t(9 + c.texH - 1))) << c.frame;
    }
    testGpu.head = testGpu.tail = nullptr;
    // Frame 4 is past the last case and draws nothing.
    drawSleepBubble(sleeper, camera, ui, 4);
    EXPECT_TRUE(chained().empty());
}

TEST_F(HudSpritesTest, ItemGetIconSlidesThenFadesThroughTwoBlendModes) {
    struct Case {
        int32_t risePixels;
        uint32_t mode;
        int dx;
        bool semi;
    };
    // The x offset is 0 with no rise and 16 from 16 pixels on. Past 16 the sprite turns
    // semi-transparent with a second mode word, and past 20 a third mode word takes over.
    const Case cases[] = {{0, 0xE10000A5, 0, false},   {16, 0xE10000A5, 16, false}, {17, 0xE1000285, 16, true},
                          {20, 0xE1000285, 16, true}, {21, 0xE10002E5, 16, true}};
    const psyqo::Vec3 player = psyqo::Vec3::fromRaw(0, -573, 3000);
    for (const Case& c : cases) {
        testGpu.head = testGpu.tail = nullptr;
        // The rise is passed in 4.12 fixed point, and the icon's y drops one pixel per pixel of
        // rise.
        drawItemGetIcon(ui, camera, player, c.risePixels * 4096);
        const std::vector<SeenPacket> seen = chained();
        ASSERT_EQ(seen.size(), 2u) << c.risePixels;
        EXPECT_EQ(seen[0].words, std::vector<uint32_t>{c.mode}) << c.risePixels;
        EXPECT_EQ(seen[1].words[0], (c.semi ? 0x667F7F7Fu : 0x647F7F7Fu)) << c.risePixels;
        EXPECT_EQ(seen[1].words[1], at(160 + c.dx, 120 - c.risePixels)) << c.risePixels;
        EXPECT_EQ(seen[1].words[2], texcoord(48, 16, 0x7C09)) << c.risePixels;
        // 9 high in the top half, 25 wide in the bottom.
        EXPECT_EQ(seen[1].words[3], 9u << 16 | 25u);
        // drawItemGetIcon must leave spriteSemiTransparency off again, even in the
        // semi-transparent cases.
        EXPECT_FALSE(spriteSemiTransparency) << "switched back off";
    }
}

// Lit, the page word, the clock sprite and the digit sprite are drawn, with digits 6 apart in u:
// digit 3 reads from 66 and digit 0 from 48, 18 lower. Dark, only the page word is emitted.
TEST_F(HudSpritesTest, BedCountdownShowsTheClockAndTheDigitOnlyWhileLit) {
    drawBedCountdown(ui, true, 3);
    std::vector<SeenPacket> seen = chained();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE10000A5});
    EXPECT_EQ(seen[1].words, (std::vector<uint32_t>{0x647F7F7F, at(20, 5), texcoord(72, 0, 0x7C00), 15u << 16 | 8u}));
    EXPECT_EQ(seen[2].words, (std::vector<uint32_t>{0x647F7F7F, at(37, 9), texcoord(66, 0, 0x7C00), 8u << 16 | 6u}));
    testGpu.head = testGpu.tail = nullptr;
    drawBedCountdown(ui, true, 0);
    seen = chained();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].words[2], texcoord(48, 0, 0x7C00));
    testGpu.head = testGpu.tail = nullptr;
    drawBedCountdown(ui, false, 2);
    seen = chained();
    ASSERT_EQ(seen.size(), 1u) << "dark: the page only";
    EXPECT_EQ(seen[0].words, std::vector<uint32_t>{0xE10000A5});
}

// The arrow waits until the whole text is out, then shows for 0.3 s and
// hides for 0.1 s, frame after frame.
TEST_F(HudSpritesTest, NotificationArrowBlinksOnlyOnceTheWholeTextIsShown) {
    Notification n;
    n.active = true;
    n.text = "Hello";
    n.shownChars = Fixed::fromRaw(4 * 4096 + 2047);  // 4.5 - a little: four shown
    EXPECT_EQ(shownCharacters(n), 4u);
    // While the text is incomplete the step reports no arrow and leaves arrowTimer untouched.
    EXPECT_FALSE(stepNotificationArrow(n, Fixed::fromRaw(68)));
    EXPECT_EQ(n.arrowTimer.raw(), 0) << "no timing before the text is complete";
    n.shownChars = Fixed::fromRaw(4 * 4096 + 2048);
    EXPECT_EQ(shownCharacters(n), 5u);
    std::string pattern;
    for (int frame = 0; frame < 32; ++frame) pattern += stepNotificationArrow(n, Fixed::fromRaw(68)) ? '#' : '.';
    // Lit at once (the timer starts at 0), 19 frames lit (1229 / 68 + 1),
    // then 7 dark (410 / 68 + 1), then lit again.
    EXPECT_EQ(pattern, "###################.......######");
    n.shownChars = Fixed::fromInt(9);
    EXPECT_EQ(shownCharacters(n), 5u) << "a longer count shows the whole text";
    // Unlike the first complete step above, this one starts from a cleared lit flag and reports
    // dark, so the result depends on arrowLit carried between steps as well as on the timer.
    n.arrowLit = false;
    n.arrowTimer = Fixed();
    EXPECT_FALSE(stepNotificationArrow(n, Fixed::fromRaw(68))) << "and no arrow";
}

}  // namespace
