// The 24 sound-effect voices game code plays its effects on, as the console
// did: a free voice is picked for each effect, and its volume can later be set
// or faded. Everything goes through the global audioManager.
//
// Units: volume 0..16383 (16383 = full); pitch 4096 = normal rate, 0 keeps
// the normal rate; times are 4.12 fixed-point seconds (4096 = 1 s).
#pragma once

#include "SoundRegistry.h"

#include <array>
#include <cstdint>

constexpr int kVoiceCount = 24;
constexpr uint16_t kFullVolume = 0x3fff;

struct VoiceFade {
    bool active = false;
    // True: from baseVolume up to topVolume; false: from topVolume down.
    bool fadeIn = true;
    uint16_t baseVolume = 0;
    uint16_t topVolume = kFullVolume;
    int32_t duration = 0;
    int32_t elapsed = 0;
};

// The sound id last started on each voice, -1 for none. An id stays until the
// next releaseFinishedVoices pass after its sound ended.
extern std::array<int32_t, kVoiceCount> voiceSoundIds;
extern std::array<VoiceFade, kVoiceCount> voiceFades;

// The voice (0..23) the sound plays on, or -1 when the handle is 0 or every
// voice is busy.
int playSFX(const SoundHandle& handle, uint16_t pitch, uint16_t volume, bool reverb);
int playSFXNoReverb(const SoundHandle& handle, uint16_t pitch, uint16_t volume);
// playSFX with reverb, at the normal rate and full volume unless given.
int playWithReverb(const SoundHandle& handle, uint16_t pitch = 0, uint16_t volume = kFullVolume);
int playSFXOnVoice(int voice, const SoundHandle& handle, uint16_t pitch, uint16_t volume, bool reverb);
// Voices outside 0..23 (such as a -1 kept from a failed play) are ignored.
void stopVoice(int voice);
void stopAllVoices();
void setVoiceVolume(int voice, uint16_t volume);
void setVoiceFade(int voice, bool fadeIn, uint16_t baseVolume, uint16_t topVolume, int32_t duration);
void releaseFinishedVoices();
void updateVoiceFades(int32_t dt);

// The volume of a fade at its elapsed time: a quadratic ease from the start
// volume to the end one. A fade of no duration is at its end.
uint16_t voiceFadeVolume(const VoiceFade& fade);
