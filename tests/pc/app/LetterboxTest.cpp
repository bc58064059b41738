/*
 * Checks the rectangle computeLetterbox gives for a 320 by 240 console picture in a window of any
 * size: centred, filling one side of the window and leaving bars on the other. With the last
 * argument true the picture's shape includes the pixel aspect; with it false the shape is plain
 * 4:3.
 */
#include <pc/app/Letterbox.h>

#include <gtest/gtest.h>

TEST(Letterbox, TheConsolePictureKeepsItsShapeInAnyWindow) {
    const struct {
        int width, height;
        float x, y, w, h;
    } cases[] = {
        {960, 720, 43.2f, 0.0f, 873.6f, 720.0f},
        {2560, 1920, 115.2f, 0.0f, 2329.6f, 1920.0f},
        {1000, 500, 196.67f, 0.0f, 606.67f, 500.0f},  // wide: bars left and right
        {320, 1000, 0.0f, 368.13f, 320.0f, 263.74f},  // tall: bars above and below
        {291, 240, 0.0f, 0.082f, 291.0f, 239.835f},
    };
    for (const auto& c : cases) {
        // At 960x720 the picture is 873.6 wide, so x = (960 - 873.6) / 2 = 43.2. The 291x240
        // window is just narrower than that shape (291/240 = 1.2125 against 873.6/720 = 1.2133),
        // so the picture fills the width and leaves 0.082 above and below.
        const LetterboxRect r = computeLetterbox(320, 240, c.width, c.height, true);
        EXPECT_NEAR(r.x, c.x, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.y, c.y, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.width, c.w, 0.01f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.h, 0.01f) << c.width << "x" << c.height;
    }
}

TEST(Letterbox, TruncatedViewportOfTheDefaultWindow) {
    const LetterboxRect r = computeLetterbox(320, 240, 960, 720, true);
    EXPECT_EQ(int(r.x), 43);
    EXPECT_EQ(int(r.y), 0);
    EXPECT_EQ(int(r.width), 873);
    EXPECT_EQ(int(r.height), 720);
    // The right edge truncates 43.2 + 873.6 = 916.8 to 916.
    EXPECT_EQ(int(r.x + r.width), 916);
}

TEST(Letterbox, WithoutThePixelAspectTheShapeIsFourByThree) {
    const LetterboxRect r = computeLetterbox(320, 240, 1000, 600, false);
    EXPECT_NEAR(r.width, 800.0f, 0.01f);
    // 600 * 4 / 3 = 800 wide, and centring that in 1000 leaves 100 on each side.
    EXPECT_NEAR(r.x, 100.0f, 0.01f);
}

TEST(Letterbox, AnEmptyWindowGivesAnEmptyPicture) {
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 720}, std::pair{960, 0}}) {
        const LetterboxRect r = computeLetterbox(320, 240, w, h, true);
        EXPECT_EQ(r.width, 0.0f);
        EXPECT_EQ(r.height, 0.0f);
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.y, 0.0f);
    }
}
