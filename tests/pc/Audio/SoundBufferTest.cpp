/*
 * Checks WAV loading into OpenAL buffers, the mapping from channels and bit depth to buffer
 * format, the cache that shares loaded buffers by path, and the Sound wrapper's status, move and
 * reverb behaviour. Every check runs against a current loopback context. WAV fixtures are written
 * into a per-fixture temporary folder, and bufferValue reads the uploaded buffer's properties back
 * from OpenAL.
 */
#include "AudioTestSupport.h"

#include <pc/Audio/Sound.h>
#include <pc/Audio/SoundBuffer.h>
#include <pc/Audio/SoundBufferCache.h>
#include <pc/Audio/SoundDevice.h>

#include <gtest/gtest.h>

namespace {

class SoundBufferTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(device.ok()); }

    ALint bufferValue(const SoundBuffer& b, ALenum param) {
        ALint v = 0;
        alGetBufferi(b.buffer, param, &v);
        return v;
    }

    LoopbackDevice device;
    TempDir dir{"buffers"};
};

}  // namespace

// 0.1 s at 44100 Hz is 4410 frames of 2 channels × 2 bytes, so AL_SIZE is 17640.
TEST_F(SoundBufferTest, CanonicalStereoFileBecomesAStereo16Buffer) {
    const auto path = dir.file("tone.wav");
    writeBytes(path, toneWav(2, 44100, 0.1, 440.0));
    SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromFile(path));
    EXPECT_EQ(bufferValue(buffer, AL_FREQUENCY), 44100);
    EXPECT_EQ(bufferValue(buffer, AL_CHANNELS), 2);
    EXPECT_EQ(bufferValue(buffer, AL_BITS), 16);
    EXPECT_EQ(bufferValue(buffer, AL_SIZE), 4410 * 4);
    EXPECT_FALSE(buffer.loop);
}

// Only mono or stereo at 8 or 16 bits has a format; every other pair here maps to 0.
TEST_F(SoundBufferTest, FormatTable) {
    struct Case {
        int channels, bits;
        ALenum format;
    };
    for (const Case& c : {Case{1, 8, AL_FORMAT_MONO8}, Case{1, 16, AL_FORMAT_MONO16}, Case{2, 8, AL_FORMAT_STEREO8},
                          Case{2, 16, AL_FORMAT_STEREO16}, Case{1, 24, 0}, Case{3, 16, 0}, Case{2, 32, 0}})
        EXPECT_EQ(wavFormatFor(c.channels, c.bits), c.format) << c.channels << " channels, " << c.bits << " bits";
}

TEST_F(SoundBufferTest, TwentyFourBitMonoIsRejected) {
    const auto path = dir.file("deep.wav");
    writeBytes(path, WavBuilder().format(1, 48000, 24).data(std::vector<uint8_t>(300, 0)).build());
    SoundBuffer buffer;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(buffer.loadFromFile(path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: unrecognised wave format: 1 channels, 24 bps\n");
}

TEST_F(SoundBufferTest, TruncatedOddSizedDataStillUploadsWholeFrames) {
    // 16-bit stereo cut in the middle of a frame: OpenAL refuses sizes that
    // are not whole frames, so the reader must round down.
    auto bytes = toneWav(2, 22050, 0.05, 300.0);
    // 0.05 s at 22050 Hz is 1102 frames, 4408 bytes. Dropping 3 leaves 4405, which rounds down to
    // 1101 whole frames, 4404 bytes.
    bytes.resize(bytes.size() - 3);
    const auto path = dir.file("cut.wav");
    writeBytes(path, bytes);
    SoundBuffer buffer;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(buffer.loadFromFile(path));
    // The load's stderr output is discarded; only the uploaded size is checked.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(bufferValue(buffer, AL_SIZE), (1102 - 1) * 4);
}

TEST_F(SoundBufferTest, MoveKeepsOnlyTheBufferName) {
    const auto path = dir.file("kv_dream.wav");
    writeBytes(path, toneWav(1, 8000, 0.01, 300.0));
    SoundBuffer a;
    ASSERT_TRUE(a.loadFromFile(path));
    a.loop = true;
    const ALuint name = a.buffer;
    // The move hands over only the OpenAL buffer name and zeroes a's. Path and loop are not
    // carried, so b has an empty path and loop false although a was set looping.
    SoundBuffer b(std::move(a));
    EXPECT_EQ(b.buffer, name);
    EXPECT_EQ(a.buffer, 0u);
    EXPECT_TRUE(b.path.empty());
    EXPECT_FALSE(b.loop);
}

TEST_F(SoundBufferTest, CacheLoadsEachPathOnceAndMarksMusicFilesLooping) {
    const auto effect = dir.file("door_open.wav");
    const auto music = dir.file("kv_dream.wav");
    writeBytes(effect, toneWav(1, 22050, 0.05, 500.0));
    writeBytes(music, toneWav(1, 22050, 0.05, 500.0));
    SoundBufferCache cache;
    // Two gets of one path return the same shared buffer. Of these two files, only kv_dream.wav
    // comes back looping, and the cache ends with one entry per path.
    auto first = cache.get(effect);
    auto second = cache.get(effect);
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_FALSE(first->loop);
    auto looping = cache.get(music);
    ASSERT_TRUE(looping);
    EXPECT_TRUE(looping->loop);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(SoundBufferTest, LoopingMusicNamesMatchTheEndOfThePath) {
    EXPECT_TRUE(isLoopingMusicFile("assets/sounds/kv_kalimba.wav"));
    EXPECT_TRUE(isLoopingMusicFile("zibo_title.wav"));
    // The match must cover the whole file name, so a .bak suffix after a music name, or a plain
    // effect name, is not looping music.
    EXPECT_FALSE(isLoopingMusicFile("assets/sounds/kv_kalimba.wav.bak"));
    EXPECT_FALSE(isLoopingMusicFile("assets/sounds/step.wav"));
}

TEST_F(SoundBufferTest, AFailedPathIsTriedAgainOnEveryRequest) {
    const auto path = dir.file("missing.wav");
    SoundBufferCache cache;
    // A failed load is not remembered: each attempt prints both errors again, and once the file
    // exists the next get loads it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(cache.get(path));
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(err.find("Error: Could not open"), std::string::npos);
        EXPECT_EQ(out, "[error] Failed to load sound " + path.string() + "\n\n");
    }
    writeBytes(path, toneWav(1, 8000, 0.01, 300.0));
    EXPECT_TRUE(cache.get(path));
}

TEST_F(SoundBufferTest, SoundStatusFollowsPlayPauseAndStop) {
    const auto path = dir.file("long.wav");
    writeBytes(path, toneWav(1, 48000, 1.0, 300.0));
    auto buffer = std::make_shared<SoundBuffer>();
    ASSERT_TRUE(buffer->loadFromFile(path));
    Sound sound(buffer);
    EXPECT_EQ(sound.getBuffer(), buffer.get());
    // The status is 0 before play, 1 while playing, 2 when paused, and 0 again after stop.
    EXPECT_EQ(sound.getStatus(), 0);
    sound.play();
    EXPECT_EQ(sound.getStatus(), 1);
    sound.pause();
    EXPECT_EQ(sound.getStatus(), 2);
    sound.stop();
    EXPECT_EQ(sound.getStatus(), 0);
    sound.setLooping(true);
    EXPECT_TRUE(sound.isLooping());
}

TEST_F(SoundBufferTest, MovedSoundOwnsTheSourceAlone) {
    // A default Sound already owns a source. After the move only b holds it, and destroying b
    // deletes it, as alIsSource shows.
    Sound a;
    const ALuint source = a.getSource();
    ASSERT_NE(source, 0u);
    {
        Sound b(std::move(a));
        EXPECT_EQ(b.getSource(), source);
        EXPECT_EQ(a.getSource(), 0u);
    }
    EXPECT_FALSE(alIsSource(source));
}

TEST_F(SoundBufferTest, ReverbSendIsLeftAloneBeforeTheDeviceIsReady) {
    // With reverbSlotId at kNoReverbSlot, enabling reverb must not make any AL call that leaves an
    // error behind.
    reverbSlotId = kNoReverbSlot;
    Sound sound;
    sound.setReverbEnabled(true);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
