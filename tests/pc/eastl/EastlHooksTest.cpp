/*
 * Checks EASTL's hooks: formatting of 8- and 16-bit strings, allocation for containers and the
 * assertion handler.
 */
#include <EASTL/string.h>
#include <EASTL/vector.h>

#include <gtest/gtest.h>

#include <cstdarg>

namespace {
// Turns its variadic arguments into the va_list that Vsnprintf16 takes.
int format16(char16_t* out, size_t n, const char16_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const int r = Vsnprintf16(out, n, fmt, args);
    va_end(args);
    return r;
}
}  // namespace

TEST(EastlHooks, StringFormattingGoesThroughVsnprintf8) {
    eastl::string s;
    s.sprintf("%d-%s", 42, "x");
    EXPECT_EQ(s, "42-x");
    // "%05.1f" pads 2.5 to five characters with zeros, giving "002.5".
    s.append_sprintf("/%05.1f", 2.5);
    EXPECT_EQ(s, "42-x/002.5");
    // Longer than any small internal buffer.
    eastl::string long_;
    long_.sprintf("%0300d", 7);
    EXPECT_EQ(long_.size(), 300u);
    EXPECT_EQ(long_.back(), '7');
}

TEST(EastlHooks, Vsnprintf16FormatsSixteenBitText) {
    char16_t out[32];
    EXPECT_EQ(format16(out, 32, u"%d items %s", 3, "left"), 12);
    EXPECT_EQ(std::u16string(out), u"3 items left");
    // Truncation still reports the full length and terminates.
    EXPECT_EQ(format16(out, 4, u"%d", 123456), 6);
    EXPECT_EQ(std::u16string(out), u"123");

    eastl::string16 s;
    s.sprintf(u"caf\u00e9 %d", 1);
    EXPECT_EQ(s, u"caf\u00e9 1");
}

TEST(EastlHooks, ContainersAllocateThroughTheHooks) {
    eastl::vector<int> v;
    for (int i = 0; i < 1000; ++i) v.push_back(i);
    EXPECT_EQ(v[999], 999);
    struct alignas(64) Wide {
        char c;
    };
    eastl::vector<Wide> w(3);
    // The alignas(64) elements need storage aligned to 64, which the allocation must honour.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w.data()) % 64, 0u);
}

TEST(EastlHooksDeathTest, AssertionFailureAborts) {
    EXPECT_DEATH(eastlAssertionFailed(nullptr, "x > 0"), "EASTL Assertion Failed: x > 0");
}
