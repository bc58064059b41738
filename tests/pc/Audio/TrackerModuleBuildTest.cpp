// Building a tracker module on a thread of its own, from a module written by
// the test.
#include "AudioTestSupport.h"
#include "TestFiles.h"

#include <pc/Audio/TrackerModuleBuild.h>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

TEST(TrackerModuleBuildTest, BuildsFromItsOwnCopyOfTheBytesAndRepeatsForEver) {
    std::vector<uint8_t> bytes = sustainedToneModule();
    TrackerModuleBuild build;
    EXPECT_FALSE(build.pending());
    build.start(bytes, "tone.mod");
    // The caller's bytes may go as soon as start() returns.
    std::fill(bytes.begin(), bytes.end(), 0);
    EXPECT_TRUE(build.pending());
    const auto module = build.take();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_metadata("title"), "korum test");
    EXPECT_EQ(module->get_repeat_count(), -1);
    EXPECT_FALSE(build.pending());
    EXPECT_EQ(build.take(), nullptr) << "taken once";
}

TEST(TrackerModuleBuildTest, FinishedOnceTheModuleCanBeTakenWithoutWaiting) {
    TrackerModuleBuild build;
    EXPECT_FALSE(build.finished());
    build.start(sustainedToneModule(), "tone.mod");
    while (!build.finished()) std::this_thread::yield();
    EXPECT_NE(build.take(), nullptr);
    EXPECT_FALSE(build.finished());
}

// Bytes no tracker format claims fail while their load is the one running,
// and leave a build already under way alone.
TEST(TrackerModuleBuildTest, BytesThatAreNoModuleThrowAtOnceNamingTheFile) {
    TrackerModuleBuild build;
    build.start(sustainedToneModule(), "tone.mod");
    const std::vector<std::vector<uint8_t>> junk = {{}, std::vector<uint8_t>(64, 0x55), std::vector<uint8_t>(4000, 0xff)};
    for (const auto& bytes : junk) {
        const std::string error = errorOf([&] { build.start(bytes, "music/junk.mod"); });
        EXPECT_EQ(error.rfind("music/junk.mod: not a playable tracker module", 0), 0u) << error;
    }
    const auto module = build.take();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_metadata("title"), "korum test");
}

TEST(TrackerModuleBuildTest, ASecondStartReplacesTheFirstAndCancelDropsIt) {
    std::vector<uint8_t> other = sustainedToneModule();
    std::copy_n("other song", 10, other.begin());
    TrackerModuleBuild build;
    build.start(sustainedToneModule(), "tone.mod");
    build.start(other, "other.mod");
    const auto module = build.take();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_metadata("title"), "other song");

    build.start(other, "other.mod");
    build.cancel();
    EXPECT_FALSE(build.pending());
    EXPECT_EQ(build.take(), nullptr);
}
