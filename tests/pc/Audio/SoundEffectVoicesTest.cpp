// The voice layer against a recording fake of the audio manager. The fake's
// sounds are real OpenAL sources on a loopback device, so the gain and pitch
// the layer sets can be read back.
#include "AudioTestSupport.h"

#include <NullAudioManager.h>

#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/Sound.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace {

// Stands in for the game's audio manager during each test. Every playSound is recorded; a success
// gets the next id, counting from 0, with a fresh Sound, while a path in failingPaths returns -1.
// A sound is active exactly while its id is in sounds.
class RecordingAudioManager : public NullAudioManager {
public:
    std::vector<std::string> played;
    std::vector<int> stopped;
    std::map<int, std::unique_ptr<Sound>> sounds;  // live ids
    std::set<std::string> failingPaths;
    int nextId = 0;

    // The sound has played out and the manager's update dropped it.
    void finish(int id) { sounds.erase(id); }

    int playSound(const std::string& file) override {
        played.push_back(file);
        if (failingPaths.contains(file)) return -1;
        sounds[nextId] = std::make_unique<Sound>();
        return nextId++;
    }
    void stopSound(int id) override {
        stopped.push_back(id);
        // Stopping also drops the id, so the voice reads as free at once.
        sounds.erase(id);
    }
    bool isSoundActive(int id) override { return sounds.contains(id); }
    Sound* getSound(int id) override {
        auto it = sounds.find(id);
        return it == sounds.end() ? nullptr : it->second.get();
    }
};

// Times are 4.12 fixed point, where 4096 is one second.
constexpr int32_t kSecond = 4096;
constexpr int32_t kFrame = 68;  // 1/60 s in 4.12

class SoundEffectVoicesTest : public testing::Test {
protected:
    // Points the shared audioManager at the fake, keeping the previous one for TearDown, and
    // registers the sound every test plays.
    void SetUp() override {
        ASSERT_TRUE(device.ok());
        previous = audioManager;
        audioManager = &fake;
        handle = SoundHandle(registerSound("sounds/step.wav"));
    }
    // The voice id and fade tables outlive each test, so they are reset here; otherwise later
    // tests would see busy voices and running fades.
    void TearDown() override {
        voiceSoundIds.fill(-1);
        voiceFades.fill(VoiceFade{});
        audioManager = previous;
    }

    // Returns -1 when the voice holds no live sound, so an empty voice never reads as a real gain.
    float sourceFloat(int voice, ALenum param) {
        Sound* sound = fake.getSound(voiceSoundIds[size_t(voice)]);
        if (!sound) return -1.0f;
        ALfloat v = -1.0f;
        alGetSourcef(sound->getSource(), param, &v);
        return v;
    }
    float gain(int voice) { return sourceFloat(voice, AL_GAIN); }

    LoopbackDevice device;
    RecordingAudioManager fake;
    IAudioManager* previous = nullptr;
    SoundHandle handle = 0;
};

}  // namespace

TEST_F(SoundEffectVoicesTest, EmptyVoicesHoldNoSoundId) {
    for (int32_t id : voiceSoundIds) EXPECT_EQ(id, -1);
    // So the first sound ever played (id 0) is not mistaken for every voice.
    ASSERT_EQ(playSFX(handle, 0, kFullVolume, false), 0);
    stopAllVoices();
    EXPECT_EQ(fake.stopped, std::vector<int>{0});
}

TEST_F(SoundEffectVoicesTest, VoicesAreTakenLowestFirst) {
    // A voice is free when its id is -1 or its sound is no longer active, so finished sounds free
    // voices 0 and 2 without releaseFinishedVoices. The search takes the lowest free index, giving
    // 0, then 2, then 3.
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 0);
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 1);  // the first is still pending: busy
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 2);
    fake.finish(voiceSoundIds[0]);
    fake.finish(voiceSoundIds[2]);
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 0);  // before any release pass
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 2);
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), 3);
    EXPECT_EQ(fake.played, std::vector<std::string>(6, "sounds/step.wav"));
}

TEST_F(SoundEffectVoicesTest, TwentyFifthSoundFindsNoVoiceUntilOneIsStopped) {
    // All kVoiceCount voices (24) are taken by looping sounds. The next request returns -1 with an
    // error line and does not take a voice from another sound.
    for (int v = 0; v < kVoiceCount; ++v) ASSERT_EQ(playSFX(handle, 0, kFullVolume, true), v);
    testing::internal::CaptureStdout();
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, true), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[ERROR] playSFX: failed to find free voice\n");
    EXPECT_EQ(fake.played.size(), 24u);  // nothing was stopped to make room

    // Stopping voice 7 stops its sound, id 7, and frees the voice, so the no-reverb variant takes
    // it.
    stopVoice(7);
    EXPECT_EQ(fake.stopped, std::vector<int>{7});
    EXPECT_EQ(playSFXNoReverb(handle, 0, kFullVolume), 7);
}

TEST_F(SoundEffectVoicesTest, UnloadedHandleTouchesNoVoice) {
    testing::internal::CaptureStdout();
    // Handle 0 means the sound was not loaded: both play functions print the error and never call
    // the manager.
    EXPECT_EQ(playSFX(SoundHandle(0), 0, kFullVolume, false), -1);
    EXPECT_EQ(playSFXNoReverb(SoundHandle(0), 0, kFullVolume), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ERROR] playSFX: the sound was not loaded\n[ERROR] playSFX: the sound was not loaded\n");
    EXPECT_TRUE(fake.played.empty());
}

TEST_F(SoundEffectVoicesTest, AHandleNeverRegisteredOrLetGoOfPlaysNothing) {
    // An unknown handle, and one released by unregisterSound, play nothing and leave voice 3 empty
    // even when it is asked for directly.
    EXPECT_EQ(playSFX(SoundHandle(0x7fffffff), 0, kFullVolume, false), -1);
    const auto handle = SoundHandle(registerSound("sounds/door_open.wav"));
    unregisterSound(int32_t(handle));
    EXPECT_EQ(playSFX(handle, 0, kFullVolume, false), -1);
    EXPECT_EQ(playSFXOnVoice(3, handle, 0, kFullVolume, false), -1);
    EXPECT_TRUE(fake.played.empty());
    EXPECT_EQ(voiceSoundIds[3], -1);
}

TEST_F(SoundEffectVoicesTest, SamePathTwiceGivesTwoHandlesForOneFile) {
    // Registration does not merge paths: the second handle is the next number, and both handles
    // play the same file.
    const auto a = SoundHandle(registerSound("sounds/door_open.wav"));
    const auto b = SoundHandle(registerSound("sounds/door_open.wav"));
    EXPECT_NE(a, b);
    EXPECT_EQ(b, a + 1);
    playSFX(a, 0, kFullVolume, false);
    playSFX(b, 0, kFullVolume, false);
    EXPECT_EQ(fake.played, std::vector<std::string>(2, "sounds/door_open.wav"));
}

TEST_F(SoundEffectVoicesTest, PitchAndVolumeTable) {
    struct Case {
        uint16_t pitch, volume;
        float rate, gain;
    };
    // Pitch is a rate in units of 4096, with 0 read as normal speed: 8192 doubles and 2048 halves.
    // Gain is volume / 16383. Earlier voices stay live, so the four cases land on voices 0 to 3,
    // and voice 1 ends at 8191 / 16383 ≈ 0.49997.
    const Case cases[] = {
        {0, 16383, 1.0f, 1.0f}, {4096, 8191, 1.0f, 8191.0f / 16383.0f}, {8192, 0, 2.0f, 0.0f}, {2048, 4096, 0.5f, 4096.0f / 16383.0f},
    };
    for (const Case& c : cases) {
        const int v = playSFX(handle, c.pitch, c.volume, false);
        EXPECT_FLOAT_EQ(sourceFloat(v, AL_PITCH), c.rate) << c.pitch;
        EXPECT_FLOAT_EQ(gain(v), c.gain) << c.volume;
    }
    EXPECT_NEAR(gain(1), 0.49997f, 1e-5);
}

TEST_F(SoundEffectVoicesTest, FailedLoadLeavesTheVoiceEmptyAndReturnsIt) {
    fake.failingPaths.insert("sounds/step.wav");
    // The voice is still returned, 0 here, but it holds -1, so later volume and stop calls on it
    // reach no sound.
    EXPECT_EQ(playSFX(handle, 4096, kFullVolume, true), 0);
    EXPECT_EQ(voiceSoundIds[0], -1);
    setVoiceVolume(0, 100);
    stopVoice(0);
    EXPECT_TRUE(fake.stopped.empty());
}

TEST_F(SoundEffectVoicesTest, OutOfRangeVoicesAreIgnored) {
    playSFX(handle, 0, kFullVolume, false);
    // -1, 24 and 1000 all lie outside the 24 voices. None may stop a sound, change voice 0's gain
    // or start a fade, and setVoiceFade prints its error wrapped in red terminal colour codes.
    for (int voice : {-1, 24, 1000}) {
        stopVoice(voice);
        setVoiceVolume(voice, 0);
        testing::internal::CaptureStdout();
        setVoiceFade(voice, true, 0, kFullVolume, kSecond);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "\33[31msetVoiceFade: wrong SPU channel: " + std::to_string(voice) + "\n\33[0m\n");
    }
    EXPECT_TRUE(fake.stopped.empty());
    EXPECT_FLOAT_EQ(gain(0), 1.0f);
    for (const VoiceFade& f : voiceFades) EXPECT_FALSE(f.active);
}

TEST_F(SoundEffectVoicesTest, ReleaseEmptiesVoicesWhoseSoundsEnded) {
    playSFX(handle, 0, kFullVolume, false);
    playSFX(handle, 0, kFullVolume, false);
    fake.finish(voiceSoundIds[1]);
    // Only the release pass clears the finished voice's id; voice 0, still live, keeps id 0.
    releaseFinishedVoices();
    EXPECT_EQ(voiceSoundIds[0], 0);
    EXPECT_EQ(voiceSoundIds[1], -1);
}

TEST_F(SoundEffectVoicesTest, FadesTable) {
    struct Step {
        int32_t dt;
        uint16_t volume;
        bool active;
    };
    struct Case {
        const char* name;
        bool fadeIn;
        uint16_t base, top;
        int32_t duration;
        float startGain;
        std::vector<Step> steps;
    };
    // In the shorter cases, fade-in volume is base + (top − base) × (elapsed / duration)²,
    // rounded. At half time 16383 × 0.25 = 4095.75 gives 4096, and at three quarters 16383 ×
    // 0.5625 gives 9215. Fade-out mirrors this from the top: 8191 at half time gives 8191 −
    // 2047.75, about 6143. Once elapsed time reaches the duration, the volume settles at its end
    // value and the fade turns inactive.
    const Case cases[] = {
        {"fade-in, quadratic: a quarter of the way at half time", true, 0, 16383, kSecond, 0.0f,
         {{kSecond / 2, 4096, true}, {kSecond / 4, 9215, true}, {kSecond / 4, 16383, false}, {kSecond, 16383, false}}},
        {"fade-in from a non-zero base starts silent", true, 1000, 9000, kSecond, 0.0f, {{1, 1000, true}}},
        {"fade-out starts at the top at once", false, 0, 8191, kSecond, 8191.0f / 16383.0f,
         {{kSecond / 2, 6143, true}, {kSecond, 0, false}}},
        {"zero duration lands on the end volume", true, 0, 12000, 0, 0.0f, {{kFrame, 12000, false}}},
        {"zero-duration fade-out", false, 300, 12000, 0, 12000.0f / 16383.0f, {{kFrame, 300, false}}},
        {"ten-minute fade past the 32-bit product", true, 0, 16383, 600 * kSecond, 0.0f,
         {{300 * kSecond, 4096, true}, {300 * kSecond, 16383, false}}},
        {"longest fade", true, 0, 16383, INT32_MAX, 0.0f, {{INT32_MAX / 2, 4092, true}, {INT32_MAX, 16383, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Re-running the fixture hooks empties the voice and fade tables between cases, so each
        // case plays on voice 0.
        TearDown();
        SetUp();
        const int v = playSFX(handle, 0, kFullVolume, false);
        setVoiceFade(v, c.fadeIn, c.base, c.top, c.duration);
        // The gain is set as soon as the fade is: silent for a fade-in whatever its base, and the
        // top volume for a fade-out.
        EXPECT_FLOAT_EQ(gain(v), c.startGain);
        for (const Step& s : c.steps) {
            updateVoiceFades(s.dt);
            EXPECT_EQ(voiceFadeVolume(voiceFades[size_t(v)]), s.volume);
            EXPECT_FLOAT_EQ(gain(v), float(s.volume) / 16383.0f);
            EXPECT_EQ(voiceFades[size_t(v)].active, s.active);
        }
    }
}

TEST_F(SoundEffectVoicesTest, FadeRisesSlowlyFrameByFrameAndStopsAtItsEnd) {
    const int v = playSFX(handle, 0, kFullVolume, false);
    setVoiceFade(v, true, 0, kFullVolume, kSecond);
    std::vector<uint16_t> volumes;
    while (voiceFades[size_t(v)].active) {
        updateVoiceFades(kFrame);
        volumes.push_back(uint16_t(std::lround(gain(v) * 16383.0f)));
    }
    // 60 frames of 68 reach 4080, short of 4096, so the 61st frame ends the fade at full volume.
    // After 10 frames (680), the volume is about 16383 × (680/4096)², roughly 452.
    ASSERT_EQ(volumes.size(), 61u);  // 60 frames of 68 fall short of 4096
    EXPECT_LT(volumes[9], 500);      // slow at first
    EXPECT_TRUE(std::is_sorted(volumes.begin(), volumes.end()));
    EXPECT_EQ(volumes.back(), kFullVolume);
    // Once the fade is inactive, updates no longer write the gain, so a later setVoiceVolume
    // holds.
    setVoiceVolume(v, 5);
    updateVoiceFades(kFrame);
    EXPECT_FLOAT_EQ(gain(v), 5.0f / 16383.0f);  // the ended fade leaves the gain alone
}

TEST_F(SoundEffectVoicesTest, RunningFadeFollowsANewSoundOnItsVoiceUntilStopped) {
    // Fade state belongs to the voice, not the sound. The new sound on voice v gets the half-way
    // fade-out gain, 16383 − 16383/4, about 12287, and stopVoice ends the fade.
    const int v = playSFX(handle, 0, kFullVolume, false);
    setVoiceFade(v, false, 0, kFullVolume, kSecond);
    fake.finish(voiceSoundIds[size_t(v)]);
    ASSERT_EQ(playSFX(handle, 0, kFullVolume, false), v);
    updateVoiceFades(kSecond / 2);
    EXPECT_FLOAT_EQ(gain(v), 12287.0f / 16383.0f);
    stopVoice(v);
    EXPECT_FALSE(voiceFades[size_t(v)].active);
}

TEST_F(SoundEffectVoicesTest, FadeRunsOnWithoutASound) {
    // Voice 3 has no sound, yet the fade still runs to its end, and nothing is played.
    setVoiceFade(3, true, 0, kFullVolume, kSecond);
    updateVoiceFades(kSecond);
    EXPECT_FALSE(voiceFades[3].active);
    EXPECT_TRUE(fake.played.empty());
}
