// The main of every test binary. Tests run headless unless the caller chose
// otherwise: the offscreen video driver gives a real GL context without a
// display, and the null OpenAL driver a device without a sound card.
#include <gtest/gtest.h>

#include <cstdlib>

#ifdef KORUM_TESTS_UNDER_SANITIZERS
// Libraries opened at run time stay loaded until the process ends. The leak
// checker reports at exit and names the library each leak was allocated in;
// a GL driver unloaded with its window would by then be an unknown module
// that no suppression (tests/lsan.supp) can name.
extern "C" int dlclose(void*) { return 0; }
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
