// Ogg Vorbis songs on a loopback device, with fixtures encoded by the test.
#include "AudioTestSupport.h"

#include <pc/Audio/Music.h>
#include <pc/Audio/MusicStream.h>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Each test gets a current loopback context and a fresh folder. device is declared first, so its
// context exists before any Music a test creates. Members are destroyed in reverse order, so the
// folder is removed before the device closes.
class MusicTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.ok()); }

    // Writes a 330 Hz Ogg Vorbis tone at 44100 Hz into the test folder and returns its path for
    // Music::open.
    std::filesystem::path song(const std::string& name, int channels, double seconds) {
        const auto path = dir.file(name);
        writeBytes(path, oggVorbisTone(channels, 44100, seconds, 330.0));
        return path;
    }

    // Reads an integer property of the source the music stream feeds, such as the number of queued
    // buffers or the playback offset.
    ALint sourceValue(const Music& music, ALenum param) {
        ALint v = 0;
        alGetSourcei(music.getStream().source, param, &v);
        return v;
    }

    // Renders in 0.1 s steps, streaming after each as the manager would.
    std::vector<int16_t> stream(Music& music, int steps) {
        std::vector<int16_t> out;
        for (int i = 0; i < steps; ++i) {
            // kRate / 10 is 4800 frames, 0.1 s; update runs only while the music is streaming, so
            // a song that has finished is left alone.
            const auto chunk = device.render(LoopbackDevice::kRate / 10);
            out.insert(out.end(), chunk.begin(), chunk.end());
            if (music.isStreaming()) music.update();
        }
        return out;
    }

    LoopbackDevice device;
    TempDir dir{"music"};
};

}  // namespace

// Opening decodes into four queued buffers, but the status stays 0 until play sets it to 1.
// Looping is on by default, and a 2 s song reports totalTime 2.
TEST_F(MusicTest, OpenQueuesFourBuffersAndWaitsForPlay) {
    Music music;
    ASSERT_TRUE(music.open(song("stereo.ogg", 2, 2.0)));
    EXPECT_EQ(music.getStream().format, AL_FORMAT_STEREO16);
    EXPECT_EQ(music.getStream().sampleRate, 44100);
    EXPECT_EQ(music.getStream().totalTime, 2);
    EXPECT_EQ(sourceValue(music, AL_BUFFERS_QUEUED), 4);
    EXPECT_EQ(music.getStatus(), 0);
    EXPECT_TRUE(music.getLoop());
    music.play();
    EXPECT_EQ(music.getStatus(), 1);
}

TEST_F(MusicTest, MonoOpensAsMono16) {
    Music music;
    ASSERT_TRUE(music.open(song("mono.ogg", 1, 2.0)));
    EXPECT_EQ(music.getStream().format, AL_FORMAT_MONO16);
    ALint channels = 0;
    alGetBufferi(music.getStream().buffers[0], AL_CHANNELS, &channels);
    EXPECT_EQ(channels, 1);
}

TEST_F(MusicTest, OpenFailures) {
    const auto garbage = dir.file("garbage.ogg");
    writeBytes(garbage, std::vector<uint8_t>(5000, 0x42));
    struct Case {
        std::filesystem::path path;
        std::string message;
    };
    // Each case must fail and print exactly its message on stderr. The cases are a three-channel
    // file, a file of 5000 identical bytes that is not Ogg, and a path that does not exist.
    const Case cases[] = {
        {song("three.ogg", 3, 0.5), "Error: unrecognised ogg format: 3 channels, 16 bps\n"},
        {garbage, "Error: Could not ov_open_callbacks\n"},
        {dir.file("absent.ogg"), "Error: couldn't open file\"" + dir.file("absent.ogg").string() + "\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        Music music;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(music.open(c.path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    }
}

TEST_F(MusicTest, LoopingSongWrapsWithoutAGap) {
    Music music;
    ASSERT_TRUE(music.open(song("loop.ogg", 2, 2.0)));
    music.play();
    testing::internal::CaptureStderr();
    // 70 steps of 0.1 s cover 7 s and wrap the 2 s song three times; empty stderr and no silent 10
    // ms window mean each wrap was refilled in time.
    const auto out = stream(music, 70);  // seven seconds: three passes
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(music.getStatus(), 1);
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
}

TEST_F(MusicTest, NonLoopingSongPlaysOutAndStops) {
    Music music;
    ASSERT_TRUE(music.open(song("once.ogg", 2, 2.0)));
    music.setLoop(false);
    music.play();
    // 40 steps render 4 s. The tone is checked at 1 s, and silence at 3 s, one second after the 2
    // s song ends.
    const auto out = stream(music, 40);
    EXPECT_EQ(music.getStatus(), 0);
    EXPECT_FALSE(music.isStreaming());
    // About two seconds of tone, then silence.
    EXPECT_GT(rms(out, 2, LoopbackDevice::kRate, LoopbackDevice::kRate / 2), 1000.0);
    EXPECT_LT(rms(out, 2, LoopbackDevice::kRate * 3, LoopbackDevice::kRate / 2), 1.0);
}

TEST_F(MusicTest, StarvedSongStartsAgainOnceRefilled) {
    Music music;
    ASSERT_TRUE(music.open(song("starve.ogg", 2, 3.0)));
    music.play();
    // Two seconds without update use up the queued buffers, so the source stops while the music
    // still counts as streaming; a single update must refill it and restart playback.
    device.render(LoopbackDevice::kRate * 2);  // a stalled loop: the queue ran dry
    EXPECT_EQ(music.getStatus(), 0);
    ASSERT_TRUE(music.isStreaming());
    music.update();
    EXPECT_EQ(music.getStatus(), 1);
    EXPECT_GT(rms(device.render(4800), 2, 0, 4800), 1000.0);
}

TEST_F(MusicTest, PausedSongResumesWhereItWas) {
    Music music;
    ASSERT_TRUE(music.open(song("pause.ogg", 2, 2.0)));
    music.play();
    device.render(LoopbackDevice::kRate / 10);
    music.pause();
    EXPECT_EQ(music.getStatus(), 2);
    // The sample offset read after pausing must be unchanged after play, so resuming neither
    // rewinds nor skips.
    const ALint offset = sourceValue(music, AL_SAMPLE_OFFSET);
    EXPECT_GT(offset, 0);
    music.play();
    EXPECT_EQ(music.getStatus(), 1);
    EXPECT_EQ(sourceValue(music, AL_SAMPLE_OFFSET), offset);
}

TEST_F(MusicTest, VolumeIsInPercent) {
    Music music;
    ASSERT_TRUE(music.open(song("volume.ogg", 1, 2.0)));
    // Volume is a percentage: 50 maps to a source gain of 0.5.
    music.setVolume(50.0f);
    ALfloat gain = 0;
    alGetSourcef(music.getStream().source, AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.5f);
}

TEST(MusicStream, SeekCallbackStaysInsideTheFile) {
    MusicStream s;
    s.fileSize = 1000;
    struct Case {
        ogg_int64_t offset;
        int whence;
        int result;
        int32_t position;
    };
    // Cases run in order on one stream, each starting where the last left it. Targets outside [0,
    // fileSize] return -1 and clamp the position to 0 or 1000. A SEEK_END offset counts back from
    // the end, so 10 gives 990. An unknown whence returns -1 without moving.
    const Case cases[] = {
        {100, SEEK_SET, 0, 100},  {50, SEEK_CUR, 0, 150},     {0, SEEK_END, 0, 1000},  {1001, SEEK_SET, -1, 1000},
        {-5, SEEK_SET, -1, 0},    {10, SEEK_END, 0, 990},      {20, SEEK_CUR, -1, 1000}, {7, 99, -1, 1000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MusicStream::seek(&s, c.offset, c.whence), c.result) << c.offset << " " << c.whence;
        EXPECT_EQ(s.readPosition, c.position) << c.offset << " " << c.whence;
        EXPECT_EQ(MusicStream::tell(&s), c.position);
    }
}
