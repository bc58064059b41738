// Where notices go: centred on the ink of their lines with a small fixture
// font, and what showing one sets.
#include <game/overlays/NotificationLayout.h>

#include <gtest/gtest.h>

namespace {

// 'A' is 5 wide and advances 6; 'W' starts a pixel left of the pen and is 8
// wide; the byte 0xC8 is an accented letter read by its unsigned value.
Font fixtureFont() {
    Font font;
    font.glyphs[uint8_t('A')] = Glyph{0, 0, 5, 8, 0, 0, 6, 0};
    font.glyphs[uint8_t('W')] = Glyph{0, 0, 8, 8, -1, 0, 7, 0};
    font.glyphs[uint8_t(' ')] = Glyph{0, 0, 0, 0, 0, 0, 4, 0};
    font.glyphs[0xC8] = Glyph{0, 0, 6, 8, 1, 0, 8, 0};
    return font;
}

TEST(NotificationLayoutTest, CentresTheInkOfTheWidestLine) {
    struct Row {
        const char* name;
        const char* text;
        int16_t x;
    };
    const Row rows[] = {
        {"one glyph", "A", 160 - 5 / 2},
        // A: 0..5, W: 6 - 1 = 5 .. 13.
        {"one line", "AW", 160 - 13 / 2},
        {"a glyph left of the pen", "W", 160 - 8 / 2},
        // The second line runs 0..23; the first, 0..11, lies inside it.
        {"two lines, the second wider", "AA\nAAAA", 160 - 23 / 2},
        {"two lines, the first wider", "AAAA\nAA", 160 - 23 / 2},
        {"a space counts by its advance only", "A A", 160 - 15 / 2},
        {"a byte above 127", "A\xC8", 160 - (6 + 1 + 6) / 2},
        {"empty: off the screen", "", 1160},
        {"line breaks only: off the screen", "\n\n", 1160},
    };
    const Font font = fixtureFont();
    for (const Row& row : rows) EXPECT_EQ(centredNotificationX(font, row.text), row.x) << row.name;
}

TEST(NotificationLayoutTest, ShowingANoticeKeepsItsOwnTextAndWaitsForANewCross) {
    Notification notification;
    notification.confirmed = true;
    notification.shownChars = Fixed::fromInt(9);
    testing::internal::CaptureStdout();
    {
        eastl::string temporary = "AW";
        showNotification(notification, temporary, fixtureFont());
        temporary.assign("gone");
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Notice: AW\n") << "a run from outside waits for it";
    EXPECT_EQ(notification.text, "AW");
    EXPECT_TRUE(notification.active);
    EXPECT_FALSE(notification.confirmed);
    EXPECT_EQ(notification.x, 160 - 13 / 2);
    EXPECT_EQ(notification.y, 171);
    EXPECT_EQ(notification.shownChars, Fixed::fromInt(9)) << "typing out is the cutscene's";
}

}  // namespace
