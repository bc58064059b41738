// The tracker player on a loopback device, with a module written by the test.
#include "AudioTestSupport.h"

#include <pc/Audio/TrackerMusicPlayer.h>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <memory>

namespace {

class TrackerMusicPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.ok());
        const auto bytes = sustainedToneModule();
        module = std::make_unique<openmpt::module>(bytes);
        other = std::make_unique<openmpt::module>(bytes);
        ASSERT_TRUE(player.init());
    }
    void TearDown() override { player.setModule(nullptr); }

    ALint sourceValue(ALenum param) {
        ALint v = 0;
        alGetSourcei(player.getSource(), param, &v);
        return v;
    }

    // Starts the stream and hands its first seconds over, as the first frame
    // after the worker has rendered them does.
    void start() {
        player.play();
        player.waitUntilRendered();
        player.update();
    }

    // Renders in quarter seconds, streaming after each as the main loop does,
    // with a worker that keeps up: what a frame asks for is rendered and
    // handed over by the next.
    std::vector<int16_t> stream(int quarters) {
        std::vector<int16_t> out;
        for (int i = 0; i < quarters; ++i) {
            const auto chunk = device.render(LoopbackDevice::kRate / 4);
            out.insert(out.end(), chunk.begin(), chunk.end());
            player.update();
            player.waitUntilRendered();
            player.update();
        }
        return out;
    }

    LoopbackDevice device;
    std::unique_ptr<openmpt::module> module, other;
    TrackerMusicPlayer player;
};

}  // namespace

TEST_F(TrackerMusicPlayerTest, PlayLeavesTheRenderingToTheWorkerAndTheQueueingToTheNextUpdate) {
    player.setModule(module.get());
    player.play();
    // Nothing reaches the source inside play(): the caller's frame never
    // waits for the mixer.
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Playing);
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 0);
    EXPECT_NE(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
    player.waitUntilRendered();
    EXPECT_NEAR(module->get_position_seconds(), 5.0, 0.1);
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 0);
    player.update();
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 5);
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
}

TEST_F(TrackerMusicPlayerTest, PlayQueuesFiveOneSecondBuffers) {
    player.setModule(module.get());
    EXPECT_TRUE(player.usesModule(module.get()));
    EXPECT_FALSE(player.usesModule(other.get()));
    start();
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Playing);
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 5);
    for (int i = 0; i < TrackerMusicPlayer::kBufferCount; ++i) {
        ALint size = 0, frequency = 0;
        alGetBufferi(player.getBuffers()[i], AL_SIZE, &size);
        alGetBufferi(player.getBuffers()[i], AL_FREQUENCY, &frequency);
        EXPECT_EQ(size, 48000 * 4);
        EXPECT_EQ(frequency, 48000);
    }
    const double position = module->get_position_seconds();
    player.update();  // nothing processed yet
    player.waitUntilRendered();
    EXPECT_EQ(module->get_position_seconds(), position);
}

TEST_F(TrackerMusicPlayerTest, LoopsForeverWithoutGapsRequeueingItsBuffers) {
    player.setModule(module.get());
    start();
    const auto out = stream(48);  // twelve seconds: past the 7.7 s pass and seven refills
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 5);
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
    EXPECT_GT(module->get_position_seconds(), 8.0);  // rendered ahead of the listener
}

TEST_F(TrackerMusicPlayerTest, SourceThatRanDryIsStartedAgain) {
    player.setModule(module.get());
    start();
    device.render(LoopbackDevice::kRate * 6);  // a load stalled the loop for six seconds
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_STOPPED);
    player.update();  // the five played buffers go back to the worker
    player.waitUntilRendered();
    player.update();
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
    const auto out = stream(8);
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
}

TEST_F(TrackerMusicPlayerTest, ModuleThatEndsStopsTheMusicNotTheProgram) {
    player.setModule(module.get());
    module->set_repeat_count(0);  // one pass of 7.7 s
    start();
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(stream(40));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[error] Failed to read 48000 frames: reached EOF\n");
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Stopped);
    EXPECT_EQ(player.getSource(), 0u);
}

TEST_F(TrackerMusicPlayerTest, PlayWithoutAModuleOnlySaysSo) {
    testing::internal::CaptureStdout();
    player.play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[error] TrackerMusicPlayer: play called without a module\n");
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Initial);
    EXPECT_EQ(player.getSource(), 0u);
}

TEST_F(TrackerMusicPlayerTest, SecondPlayWhilePlayingOnlySaysSo) {
    player.setModule(module.get());
    player.play();
    const ALuint source = player.getSource();
    testing::internal::CaptureStdout();
    player.play();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "called play while already playing: TODO!\n");
    EXPECT_EQ(player.getSource(), source);
}

TEST_F(TrackerMusicPlayerTest, StopRewindsAndPlayStartsOver) {
    player.setModule(module.get());
    start();
    stream(8);
    player.stop();
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Stopped);
    EXPECT_EQ(player.getSource(), 0u);
    EXPECT_EQ(module->get_current_order(), 0);
    EXPECT_EQ(module->get_current_row(), 0);
    start();
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Playing);
    EXPECT_NEAR(module->get_position_seconds(), 5.0, 0.1);  // five fresh seconds from the start
}

TEST_F(TrackerMusicPlayerTest, NewModuleWhilePlayingStopsAndRewindsTheOld) {
    player.setModule(module.get());
    player.play();  // the worker is rendering the old module's first seconds
    player.setModule(other.get());
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Stopped);
    EXPECT_EQ(player.getSource(), 0u);
    EXPECT_EQ(module->get_position_seconds(), 0.0);
    EXPECT_TRUE(player.usesModule(other.get()));
    start();
    EXPECT_NEAR(other->get_position_seconds(), 5.0, 0.1);
    EXPECT_EQ(module->get_position_seconds(), 0.0);  // the worker let go of the old one
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 5);  // nothing of the old one was handed over
    const auto out = stream(4);
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
}

TEST_F(TrackerMusicPlayerTest, DetachingWithNoModuleChangesNothing) {
    player.setModule(nullptr);
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Initial);
}

TEST_F(TrackerMusicPlayerTest, PauseThenPlayResumesAndRefillsWhatWasPlayed) {
    player.setModule(module.get());
    start();
    device.render(LoopbackDevice::kRate * 2 + 100);  // two buffers played, no update
    player.pause();
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Paused);
    EXPECT_EQ(sourceValue(AL_BUFFERS_PROCESSED), 2);
    const double rendered = module->get_position_seconds();
    player.update();  // paused: no streaming
    player.waitUntilRendered();
    EXPECT_EQ(module->get_position_seconds(), rendered);
    player.play();  // the two played buffers go back to the worker
    EXPECT_EQ(player.getState(), TrackerMusicPlayer::Playing);
    EXPECT_EQ(sourceValue(AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(sourceValue(AL_BUFFERS_PROCESSED), 0);
    player.waitUntilRendered();
    player.update();
    EXPECT_EQ(sourceValue(AL_BUFFERS_QUEUED), 5);
    EXPECT_NEAR(module->get_position_seconds(), rendered + 2.0, 0.1);  // only the two played ones
}
