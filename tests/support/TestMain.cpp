// The main of every test binary. Tests run headless unless the caller chose
// otherwise: the offscreen video driver gives a real GL context without a
// display, and the null OpenAL driver a device without a sound card.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
