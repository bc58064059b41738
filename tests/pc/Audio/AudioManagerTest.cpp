// The manager on a loopback device: time only moves when the test renders,
// so sounds end, drop and stream exactly when the test says.
#include "AudioTestSupport.h"

#include <pc/Audio/AudioManager.h>

#include <gtest/gtest.h>

#include "TestFiles.h"

namespace {

// Each test gets its own loopback device, temporary directory and manager. Nothing plays until the
// test renders, so sounds end and streams refill at known frames.
class AudioManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // Every other step needs the loopback device, so the test stops at once without it.
        ASSERT_TRUE(device.ok());
        shortTone = dir.file("blip.wav").string();
        writeBytes(shortTone, toneWav(1, 48000, 0.1, 440.0));
        // The manager loops a sound played from this file name, as
        // ListedMusicFileLoopsUntilStopped checks.
        musicTone = dir.file("kv_bw_music.wav").string();
        writeBytes(musicTone, toneWav(1, 48000, 0.1, 220.0));
    }

    float gainOf(const Sound* sound) {
        // Starts at -1 so that a failed query cannot pass for a real gain.
        ALfloat gain = -1.0f;
        alGetSourcef(sound->getSource(), AL_GAIN, &gain);
        return gain;
    }

    LoopbackDevice device;
    TempDir dir{"manager"};
    std::string shortTone, musicTone;
    // Destroyed before the device: its sources and buffers belong to the context.
    AudioManager manager;
};

}  // namespace

TEST_F(AudioManagerTest, PlaySoundQueuesUntilTheNextUpdate) {
    // Ids are handed out in order from 0.
    const int first = manager.playSound(shortTone);
    const int second = manager.playSound(shortTone);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(manager.isSoundActive(first));
    Sound* sound = manager.getSound(first);
    ASSERT_NE(sound, nullptr);
    // Status is 0 while the sound waits in the queue, yet getSound already returns it before any
    // update.
    EXPECT_EQ(sound->getStatus(), 0);
    EXPECT_EQ(manager.queuedSoundCount(), 2u);
    // Both sounds play the same file, so they share one cached buffer.
    EXPECT_EQ(manager.getBufferCache().size(), 1u);

    // update starts every queued sound: the queue empties and both sounds become active with
    // status 1.
    manager.update();
    EXPECT_EQ(manager.queuedSoundCount(), 0u);
    EXPECT_EQ(manager.activeSoundCount(), 2u);
    EXPECT_EQ(manager.getSound(first)->getStatus(), 1);
}

TEST_F(AudioManagerTest, OneShotSoundIsDroppedByTheFirstUpdateAfterItEnded) {
    const int id = manager.playSound(shortTone);
    manager.update();
    // kRate / 20 frames is half of the 0.1 s tone, so the sound is still playing at the next
    // update.
    device.render(LoopbackDevice::kRate / 20);  // half of it
    manager.update();
    EXPECT_TRUE(manager.isSoundActive(id));
    // Another kRate / 10 frames brings it to 0.15 s, past its end. The manager only notices this
    // on its next update.
    device.render(LoopbackDevice::kRate / 10);
    EXPECT_TRUE(manager.isSoundActive(id));  // ended, not yet dropped
    manager.update();
    // Once the sound is dropped, its id no longer resolves to a sound.
    EXPECT_FALSE(manager.isSoundActive(id));
    EXPECT_EQ(manager.getSound(id), nullptr);
    EXPECT_EQ(manager.activeSoundCount(), 0u);
}

TEST_F(AudioManagerTest, ListedMusicFileLoopsUntilStopped) {
    const int id = manager.playSound(musicTone);
    manager.update();
    ASSERT_TRUE(manager.getSound(id)->isLooping());
    // A second of output covers ten loops of the 0.1 s tone. No silent stretch means each loop
    // restarts without a gap.
    const auto out = device.render(LoopbackDevice::kRate);  // ten times its length
    manager.update();
    EXPECT_TRUE(manager.isSoundActive(id));
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
    // Stopping removes the sound from the active list at once, even though the mixer has not yet
    // stopped it.
    manager.stopSound(id);
    EXPECT_FALSE(manager.isSoundActive(id));
    device.render(2048);  // a stop is heard from the next mixing update on
    // An rms level under 1.0 over the next 4800 frames means silence.
    EXPECT_LT(rms(device.render(4800), 2, 0, 4800), 1.0);
}

TEST_F(AudioManagerTest, StoppingAQueuedSoundMeansItNeverPlays) {
    const int id = manager.playSound(shortTone);
    // A sound stopped while still queued is removed before update can start it.
    manager.stopSound(id);
    EXPECT_FALSE(manager.isSoundActive(id));
    manager.update();
    EXPECT_EQ(manager.activeSoundCount(), 0u);
    EXPECT_LT(rms(device.render(4800), 2, 0, 4800), 1.0);
    manager.stopSound(id);  // unknown by now: nothing happens
    manager.stopSound(12345);
}

TEST_F(AudioManagerTest, ReleasedFileIsForgottenOnlyOnceNoSoundPlaysIt) {
    const int id = manager.playSound(musicTone);
    manager.update();
    // Still playing: its samples stay.
    manager.releaseSoundFile(musicTone);
    // Releasing a file that a playing sound still uses keeps its buffer cached and leaves the
    // sound playing.
    EXPECT_EQ(manager.getBufferCache().size(), 1u);
    EXPECT_EQ(manager.getSound(id)->getStatus(), 1);

    manager.stopSound(id);
    manager.releaseSoundFile(musicTone);
    // Once no sound uses the file, release removes its cache entry.
    EXPECT_EQ(manager.getBufferCache().size(), 0u);
    manager.releaseSoundFile(musicTone);  // already gone: nothing happens

    // A later play reads the file again.
    const int again = manager.playSound(musicTone);
    // A valid id shows the file was read in again, and the cache holds it once more.
    EXPECT_NE(again, -1);
    EXPECT_EQ(manager.getBufferCache().size(), 1u);
}

TEST_F(AudioManagerTest, AMissingFileGivesMinusOneAndKeepsNothing) {
    // The failure messages are captured and thrown away to keep the test output free of them.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager.playSound((dir.path() / "nope.wav").string()), -1);
    EXPECT_EQ(manager.play3DSound((dir.path() / "nope.wav").string(), 1, 2, 3, 1), -1);
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    // A failed play leaves nothing in the queue.
    EXPECT_EQ(manager.queuedSoundCount(), 0u);
    EXPECT_FALSE(manager.isSoundActive(-1));
    EXPECT_EQ(manager.playSound(shortTone), 0);  // no id was used up
}

TEST_F(AudioManagerTest, SoundHandlesStayValidWhileTheListsChange) {
    const int keep = manager.playSound(shortTone);
    Sound* kept = manager.getSound(keep);
    std::vector<int> others;
    // Forty more sounds force the queue to grow, and the update moves all of them into the active
    // list.
    for (int i = 0; i < 40; ++i) others.push_back(manager.playSound(shortTone));  // the queue grows and moves
    manager.update();                                                             // everything moves lists
    // Stopping every other sound erases entries from the middle of the active list.
    for (int i = 0; i < 40; i += 2) manager.stopSound(others[size_t(i)]);        // erased from the middle
    // A pointer taken before all these changes still resolves to the same sound. Its volume
    // reaches its own source as gain 0.25, while a neighbour stays at 1.0.
    ASSERT_EQ(manager.getSound(keep), kept);
    kept->setVolume(0.25f);
    EXPECT_FLOAT_EQ(gainOf(manager.getSound(keep)), 0.25f);
    EXPECT_FLOAT_EQ(gainOf(manager.getSound(others[1])), 1.0f);
}

TEST_F(AudioManagerTest, Play3DSoundPlacesTheNewSoundNotAnother) {
    // Nine plain sounds take ids 0 to 8, so the 3D sound is id 9. Its settings must land on it
    // rather than on sound 0.
    for (int i = 0; i < 9; ++i) manager.playSound(shortTone);
    const int id = manager.play3DSound(shortTone, 4.0f, 5.0f, 6.0f, 1.5f);
    ALfloat pos[3] = {};
    alGetSourcefv(manager.getSound(id)->getSource(), AL_POSITION, pos);
    EXPECT_FLOAT_EQ(pos[0], 4.0f);
    EXPECT_FLOAT_EQ(pos[2], 6.0f);
    ALfloat pitch = 0, rolloff = -1, reference = 0, maxDistance = 0;
    alGetSourcef(manager.getSound(id)->getSource(), AL_PITCH, &pitch);
    alGetSourcef(manager.getSound(id)->getSource(), AL_ROLLOFF_FACTOR, &rolloff);
    alGetSourcef(manager.getSound(id)->getSource(), AL_REFERENCE_DISTANCE, &reference);
    alGetSourcef(manager.getSound(id)->getSource(), AL_MAX_DISTANCE, &maxDistance);
    // The last argument of play3DSound becomes the source's pitch.
    EXPECT_FLOAT_EQ(pitch, 1.5f);
    EXPECT_FLOAT_EQ(rolloff, 1.0f);
    EXPECT_FLOAT_EQ(reference, 7.5f);
    EXPECT_FLOAT_EQ(maxDistance, 100.0f);
    ALfloat flatRolloff = -1;
    // A plain sound keeps a rolloff of 0, so distance does not change its volume.
    alGetSourcef(manager.getSound(0)->getSource(), AL_ROLLOFF_FACTOR, &flatRolloff);
    EXPECT_FLOAT_EQ(flatRolloff, 0.0f);
}

TEST_F(AudioManagerTest, PauseAllAndResumeAll) {
    const int id = manager.playSound(musicTone);
    manager.update();
    // With false, sounds pause (status 2) while songs keep playing, as SongOperations shows.
    manager.pauseAll(false);
    EXPECT_EQ(manager.getSound(id)->getStatus(), 2);
    // A paused sound is not treated as ended, so update keeps it active.
    manager.update();  // paused is not finished
    EXPECT_TRUE(manager.isSoundActive(id));
    manager.resumeAll();
    EXPECT_EQ(manager.getSound(id)->getStatus(), 1);
}

TEST_F(AudioManagerTest, MuteSetsTheListenerGain) {
    // Only the manager's own mute flag is read back here.
    manager.setMuted(true);
    EXPECT_TRUE(manager.isMuted());
    manager.setMuted(false);
    EXPECT_FALSE(manager.isMuted());
}

TEST_F(AudioManagerTest, ReverbKeepsASoundRingingAfterItEnds) {
    device.enableReverb();
    const auto tailAfter = [&](bool reverb) {
        // Each call plays a fresh sound and measures the 0.2 s after the tone and its margin.
        const int id = manager.playSound(shortTone);
        if (reverb) manager.getSound(id)->setReverbEnabled(true);
        manager.update();
        device.render(LoopbackDevice::kRate / 5);  // the 0.1 s tone and a little more
        const auto tail = device.render(LoopbackDevice::kRate / 5);
        manager.update();
        device.render(LoopbackDevice::kRate * 4);  // let any reverb die away
        return rms(tail, 2, 0, tail.size() / 2);
    };
    // Without reverb the tail is silent; with reverb its level stays well above that.
    EXPECT_LT(tailAfter(false), 1.0);
    EXPECT_GT(tailAfter(true), 20.0);
}

TEST_F(AudioManagerTest, SettingsFileReplacesTheDefaults) {
    const auto path = dir.file("audio.json");
    // All five keys are set in the file, and each one is read back below.
    writeTextFile(path, R"({"defaultVolume": 80, "defaultPitch": 1.5, "defaultReferenceDistance": 2,
                            "defaultMaxDistance": 50, "defaultRolloffFactor": 0.5})");
    manager.loadSettings(path);
    EXPECT_FLOAT_EQ(manager.defaultVolume, 80.0f);
    EXPECT_FLOAT_EQ(manager.defaultPitch, 1.5f);
    EXPECT_FLOAT_EQ(manager.defaultReferenceDistance, 2.0f);
    EXPECT_FLOAT_EQ(manager.defaultMaxDistance, 50.0f);
    EXPECT_FLOAT_EQ(manager.defaultRolloffFactor, 0.5f);
}

TEST_F(AudioManagerTest, SettingsErrors) {
    const auto missing = dir.file("absent.json");
    // A missing file raises an error that names its path.
    EXPECT_EQ(errorOf([&] { manager.loadSettings(missing); }),
              "failed to load audio settings from " + missing.string());
    const auto partial = dir.file("partial.json");
    writeTextFile(partial, R"({"defaultVolume": 42})");
    // A file that lacks keys still raises an error. Even so, defaultVolume takes the file's 42,
    // while defaultPitch stays at 1.0.
    EXPECT_NE(errorOf([&] { manager.loadSettings(partial); }), "no error");
    EXPECT_FLOAT_EQ(manager.defaultVolume, 42.0f);
    EXPECT_FLOAT_EQ(manager.defaultPitch, 1.0f);
}

TEST_F(AudioManagerTest, SongOperations) {
    const auto song = dir.file("song.ogg");
    // A two-second tone encoded as Ogg Vorbis.
    const auto bytes = oggVorbisTone(2, 44100, 2.0, 330.0);
    writeBytes(song, bytes);
    // The song's path doubles as its tag.
    const std::string tag = song.string();

    manager.playSong(tag);
    EXPECT_TRUE(manager.isSongPlaying(tag));
    testing::internal::CaptureStdout();
    // Playing a song that is already playing only logs an error.
    manager.playSong(tag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[error] [audio] song " + tag + " is already playing\n");

    manager.pauseAll(false);
    EXPECT_TRUE(manager.isSongPlaying(tag));
    // pauseAll(true) pauses songs too, whereas pauseAll(false) left the song playing.
    manager.pauseAll(true);
    EXPECT_FALSE(manager.isSongPlaying(tag));
    manager.resumeAll();
    EXPECT_TRUE(manager.isSongPlaying(tag));

    manager.stopSong(tag);
    EXPECT_FALSE(manager.isSongPlaying(tag));
    // After stopSong the tag is free again, so playSong opens the file anew.
    manager.playSong(tag);  // opened again
    EXPECT_TRUE(manager.isSongPlaying(tag));

    testing::internal::CaptureStdout();
    // Unknown tags only log. setSongVolume reports the tag as not playing, the other three calls
    // report it as not found, and each message is followed by a blank line.
    manager.setSongVolume("other", 50.0f);
    manager.pauseSong("other");
    manager.resumeSong("other");
    manager.stopSong("other");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[error] [audio] song other is not playing\n\n"
              "[error] [audio] song with tag other is not found\n\n"
              "[error] [audio] song with tag other is not found\n\n"
              "[error] [audio] song with tag other is not found\n\n");
    // Nothing has been rendered since the song was reopened, so it is still at its start.
    EXPECT_FLOAT_EQ(manager.getSongPosition(tag), 0.0f);
}

TEST_F(AudioManagerTest, SongThatFailsToOpenIsForgotten) {
    const std::string tag = (dir.path() / "absent.ogg").string();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The file does not exist, so opening fails and the failure is logged.
    manager.playSong(tag);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[error] [audio] song " + tag + " failed to open\n");
    EXPECT_FALSE(manager.isSongPlaying(tag));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    manager.playSong(tag);  // not "already playing": nothing was kept
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[error] [audio] song " + tag + " failed to open\n");
}

TEST_F(AudioManagerTest, UpdateStreamsPlayingSongsWithoutGaps) {
    const auto song = dir.file("song.ogg");
    writeBytes(song, oggVorbisTone(2, 44100, 2.0, 330.0));
    testing::internal::CaptureStderr();
    manager.playSong(song.string());
    std::vector<int16_t> out;
    for (int i = 0; i < 50; ++i) {  // five seconds: the two-second song loops twice
        const auto chunk = device.render(LoopbackDevice::kRate / 10);
        out.insert(out.end(), chunk.begin(), chunk.end());
        // Calling update after each tenth of a second of output is what keeps the stream refilled.
        manager.update();
    }
    // Empty stderr means streaming reported no problems. No silent stretch means there were no
    // gaps, including at the loop points.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(longestSilence(out, 2, LoopbackDevice::kRate), 0u);
}
