// The manager on OpenAL Soft's null output (ALSOFT_DRIVERS=null): a real
// device whose mixer runs in real time, as the game's does.
#include "AudioTestSupport.h"

#include <pc/Audio/AudioManager.h>
#include <pc/Audio/TrackerMusicPlayer.h>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <chrono>
#include <thread>

namespace {

// Each test gets a freshly initialised manager on the real null device. Time passes only by
// waiting, so tests poll with a limit.
class NullDeviceTest : public testing::Test {
protected:
    void SetUp() override {
        // reverbSlotId is a global that init overwrites. It is saved here and restored in TearDown
        // so that other tests see the value they started with.
        savedSlot = reverbSlotId;
        // The device's start-up output is captured and shown only if init fails.
        testing::internal::CaptureStdout();
        const bool opened = manager.init();
        startupLog = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(opened) << startupLog;
        tone = dir.file("tone.wav").string();
        // A 0.2 s mono 440 Hz tone at 44.1 kHz, short enough to end well within a five-second
        // wait.
        writeBytes(tone, toneWav(1, 44100, 0.2, 440.0));
    }
    void TearDown() override {
        // Shutdown is skipped when a test has already closed the device.
        if (manager.device.alcDevice) manager.shutdown();
        reverbSlotId = savedSlot;
    }

    // Runs the main loop's audio step every 10 ms until `done` or the limit.
    template <typename Done>
    bool pumpUntil(Done done, std::chrono::milliseconds limit) {
        // The steady clock is used so that changes to the wall clock cannot stretch or cut the
        // limit.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            manager.update();
            // The check runs right after each update, so a state reached by that update is seen
            // without another 10 ms sleep. The function returns false only once the limit has
            // passed.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    AudioManager manager;
    TempDir dir{"nulldevice"};
    std::string tone, startupLog;
    uint32_t savedSlot = 0;
};

}  // namespace

TEST_F(NullDeviceTest, InitPublishesTheReverbSlot) {
    // Without EFX there is no slot to publish, so the captured log is shown to explain why.
    ASSERT_TRUE(manager.device.efxReady) << startupLog;
    EXPECT_NE(reverbSlotId, 0u);
    EXPECT_NE(reverbSlotId, kNoReverbSlot);
    EXPECT_EQ(reverbSlotId, manager.device.effectSlot);
}

TEST_F(NullDeviceTest, SoundStartsOnUpdateAndIsDroppedOnceItHasPlayed) {
    const int id = manager.playSound(tone);
    // The first sound of a fresh manager gets id 0.
    ASSERT_EQ(id, 0);
    manager.getSound(id)->setReverbEnabled(true);
    manager.update();
    ASSERT_TRUE(manager.isSoundActive(id));
    // Status is 1 once update has started the sound. The manager drops it on an update that finds
    // it has ended.
    EXPECT_EQ(manager.getSound(id)->getStatus(), 1);
    EXPECT_TRUE(pumpUntil([&] { return !manager.isSoundActive(id); }, std::chrono::seconds(5)));
    EXPECT_EQ(manager.activeSoundCount(), 0u);
}

TEST_F(NullDeviceTest, MuteAndListener) {
    manager.setMuted(true);
    EXPECT_TRUE(manager.isMuted());
    manager.setMuted(false);
    EXPECT_FALSE(manager.isMuted());
    manager.setListenerPosition(1.0f, 2.0f, 3.0f);
    manager.setListenerOrientation(0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f);
    ALfloat pos[3] = {};
    alGetListenerfv(AL_POSITION, pos);
    // Reading the position back from OpenAL shows that the manager passed it on to the listener.
    EXPECT_FLOAT_EQ(pos[1], 2.0f);
}

TEST_F(NullDeviceTest, ShutdownReleasesEverythingAndClosesTheDevice) {
    // After the update the first sound is active and the second is still queued, so shutdown has
    // to empty both lists.
    manager.playSound(tone);
    manager.update();
    manager.playSound(tone);
    manager.shutdown();
    EXPECT_EQ(manager.activeSoundCount(), 0u);
    EXPECT_EQ(manager.queuedSoundCount(), 0u);
    EXPECT_FALSE(manager.isSoundActive(0));
    EXPECT_EQ(manager.getSound(0), nullptr);  // no dangling handle left behind
    EXPECT_EQ(manager.getBufferCache().size(), 0u);
    EXPECT_EQ(manager.device.alcDevice, nullptr);
}

TEST_F(NullDeviceTest, TrackerMusicStreamsInRealTime) {
    const auto bytes = sustainedToneModule();
    openmpt::module module(bytes);
    TrackerMusicPlayer player;
    ASSERT_TRUE(player.init());
    player.setModule(&module);
    player.play();
    // Five seconds are rendered at once; one more each time the source
    // finishes a buffer. The module is read once the worker is done with it.
    const bool refilled = pumpUntil(
        [&] {
            player.update();
            player.waitUntilRendered();
            // A position past 5.5 s can only come from a refill after the first five seconds were
            // rendered.
            return module.get_position_seconds() > 5.5;
        },
        std::chrono::seconds(4));
    EXPECT_TRUE(refilled);
    // The module is detached from the player before it goes out of scope at the end of the test.
    player.setModule(nullptr);
    ALuint buffers[TrackerMusicPlayer::kBufferCount];
    // The buffer names are copied out of the player and deleted through OpenAL directly.
    std::copy_n(player.getBuffers(), TrackerMusicPlayer::kBufferCount, buffers);
    alDeleteBuffers(TrackerMusicPlayer::kBufferCount, buffers);
}
