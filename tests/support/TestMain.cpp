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

// The leak checker's scan at exit follows each thread's blocks of
// thread-local storage of libraries opened at run time (the GL driver's)
// only as far as this runtime tracks them, and it tracks them by a guess: a
// block that starts 16 bytes into a page is taken to have a header before
// it, and the allocator's own bookkeeping there is read as the block's start
// and size. When the driver's block lands there, the scan reads from near
// address zero and the checker dies after the test has passed
// (tests/support/leakcheck). This C library allocates those blocks on the
// heap and points to them from each thread's own table, so the scan reaches
// them as it reaches any other heap block without the tracking; and a
// tracked range could only have added roots, never found a leak.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("KORUM_UPDATE_REFERENCE")) testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
    return RUN_ALL_TESTS();
}
