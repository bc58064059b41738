// The main of every test binary. Tests run headless unless the caller chose
// otherwise: the offscreen video driver gives a real GL context without a
// display, and the null OpenAL driver a device without a sound card.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A skipped test fails: every machine that runs these tests has what they
// need (the software GL driver among it), so a skip would only hide a test
// that checks nothing. The one exception is a run that rewrites the
// reference pictures, where a picture test skips once it has written its
// reference. Google Test has no way to turn a skip into a failure, and ctest
// counts a test whose output reports a skip as neither passed nor failed,
// whatever its exit status; so the program stops with an error at the skip,
// before the skip is reported.
class SkipIsFailure : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        name = std::string(test.test_suite_name()) + "." + test.name();
    }
    // Called with Google Test's lock held: nothing here may call back into it.
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.skipped()) return;
        std::fprintf(stderr, "[  FAILED  ] %s skipped, and a skip is a failure here\n", name.c_str());
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::string name;
};

}  // namespace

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
    if (!std::getenv("KORUM_UPDATE_REFERENCE")) testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}
