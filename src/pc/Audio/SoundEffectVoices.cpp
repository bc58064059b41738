/*
 * Keeps a table of 24 voices, each holding the audioManager sound id last started on it and a fade
 * state. It maps the integer volumes, pitches and fade times onto that sound's float volume and
 * pitch. playSFX starts the registered path on the lowest free voice. releaseFinishedVoices clears
 * the ids of ended sounds. updateVoiceFades moves every active fade on by the dt it is given and
 * applies the eased volume.
 */
#include "SoundEffectVoices.h"

#include "IAudioManager.h"
#include "Sound.h"

#include <cstdio>
#include <cstdlib>

// Empty voices hold -1 from the start: 0 is a real id, the first sound played.
std::array<int32_t, kVoiceCount> voiceSoundIds = [] {
    std::array<int32_t, kVoiceCount> ids;
    ids.fill(-1);
    return ids;
}();
std::array<VoiceFade, kVoiceCount> voiceFades{};

namespace {

// 4.12 fixed point, where 4096 is 1.0; used for pitch and for the fraction of a fade done.
constexpr int32_t kOne = 4096;
constexpr int kFractionBits = 12;

bool validVoice(int voice) { return voice >= 0 && voice < kVoiceCount; }

// Example: 16383 gives 1.0, and 8192 gives about 0.5.
float gainOf(uint16_t volume) { return float(volume) / float(kFullVolume); }

// The sound playing on the voice, null when the voice is empty or the manager
// no longer holds its sound.
Sound* voiceSound(int voice) {
    const int32_t id = voiceSoundIds[size_t(voice)];
    return id == -1 ? nullptr : audioManager->getSound(id);
}

bool voiceFree(int voice) {
    const int32_t id = voiceSoundIds[size_t(voice)];
    // A voice also counts as free once the manager reports its sound inactive, even before
    // releaseFinishedVoices clears the id.
    return id == -1 || !audioManager->isSoundActive(id);
}

}  // namespace

int playSFX(const SoundHandle& handle, uint16_t pitch, uint16_t volume, bool reverb) {
    // Handle 0 means "not loaded" and is rejected before the registry is asked.
    if (handle == 0 || !isSoundRegistered(int32_t(handle))) {
        std::puts("[ERROR] playSFX: the sound was not loaded");
        return -1;
    }
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (voiceFree(voice)) return playSFXOnVoice(voice, handle, pitch, volume, reverb);
    std::puts("[ERROR] playSFX: failed to find free voice");
    return -1;
}

int playSFXNoReverb(const SoundHandle& handle, uint16_t pitch, uint16_t volume) {
    return playSFX(handle, pitch, volume, false);
}

int playWithReverb(const SoundHandle& handle, uint16_t pitch, uint16_t volume) {
    return playSFX(handle, pitch, volume, true);
}

int playSFXOnVoice(int voice, const SoundHandle& handle, uint16_t pitch, uint16_t volume, bool reverb) {
    if (!validVoice(voice)) return voice;
    if (!isSoundRegistered(int32_t(handle))) {
        std::puts("[ERROR] playSFX: the sound was not loaded");
        return -1;
    }
    const std::string& path = registeredSoundPath(int32_t(handle));
    // The id is stored even when the manager cannot return its sound afterwards; voiceSound then
    // gives null and no volume or pitch is set.
    voiceSoundIds[size_t(voice)] = audioManager->playSound(path);
    Sound* sound = voiceSound(voice);
    if (!sound) return voice;
    sound->setVolume(gainOf(volume));
    // Pitch 0 leaves the rate as it is; e.g. 8192 becomes 2.0, twice the normal rate.
    if (pitch != 0) sound->setPitch(float(pitch) / float(kOne));
    if (reverb) sound->setReverbEnabled(true);
    return voice;
}

void stopVoice(int voice) {
    if (!validVoice(voice)) return;
    // Clearing the fade keeps updateVoiceFades from setting a volume on this voice again. The id
    // itself stays until releaseFinishedVoices finds the sound ended.
    voiceFades[size_t(voice)].active = false;
    const int32_t id = voiceSoundIds[size_t(voice)];
    if (id != -1) audioManager->stopSound(id);
}

void stopAllVoices() {
    for (int voice = 0; voice < kVoiceCount; ++voice) stopVoice(voice);
}

void setVoiceVolume(int voice, uint16_t volume) {
    if (!validVoice(voice)) return;
    if (Sound* sound = voiceSound(voice)) sound->setVolume(gainOf(volume));
}

void setVoiceFade(int voice, bool fadeIn, uint16_t baseVolume, uint16_t topVolume, int32_t duration) {
    if (!validVoice(voice)) {
        std::printf("\33[31msetVoiceFade: wrong SPU channel: %d\n\33[0m\n", voice);
        return;
    }
    voiceFades[size_t(voice)] = VoiceFade{true, fadeIn, baseVolume, topVolume, duration, 0};
    // A fade in starts silent here and a fade out at topVolume, until the next updateVoiceFades
    // sets the eased volume.
    if (Sound* sound = voiceSound(voice)) sound->setVolume(fadeIn ? 0.0f : gainOf(topVolume));
}

void releaseFinishedVoices() {
    for (int32_t& id : voiceSoundIds)
        if (id != -1 && !audioManager->isSoundActive(id)) id = -1;
}

uint16_t voiceFadeVolume(const VoiceFade& fade) {
    // 64-bit throughout: a fade of more than 128 s overflows elapsed * 4096
    // in 32 bits.
    int64_t t = kOne;
    if (fade.duration != 0) {
        // t is elapsed/duration in 4.12, worked out on magnitudes with the sign put back; e.g.
        // 2048 of 8192 gives t = 1024 (0.25).
        t = (std::llabs(fade.elapsed) * kOne) / std::llabs(fade.duration);
        if ((fade.elapsed < 0) != (fade.duration < 0)) t = -t;
    }
    // Squaring gives the ease: t = 1024 yields t2 = 256 (0.0625).
    const int64_t t2 = (t * t) >> kFractionBits;
    const int64_t from = fade.fadeIn ? fade.baseVolume : fade.topVolume;
    const int64_t to = fade.fadeIn ? fade.topVolume : fade.baseVolume;
    const int64_t x = from * kOne + t2 * (to - from);
    // Adding half a unit rounds to nearest. Example: a fade in from 0 to 16383 at t2 = 256 gives x
    // = 4194048, and (x + 2048) >> 12 = 1024.
    return uint16_t((x + kOne / 2) >> kFractionBits);
}

void updateVoiceFades(int32_t dt) {
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        VoiceFade& fade = voiceFades[size_t(voice)];
        if (!fade.active) continue;
        // Summed in 64 bits so that a large dt cannot wrap elapsed.
        const int64_t elapsed = int64_t(fade.elapsed) + dt;
        // The last step lands on duration exactly, so the fade ends on its end volume and then
        // turns off.
        if (elapsed >= fade.duration) {
            fade.elapsed = fade.duration;
            fade.active = false;
        } else {
            fade.elapsed = int32_t(elapsed);
        }
        const uint16_t volume = voiceFadeVolume(fade);
        if (Sound* sound = voiceSound(voice)) sound->setVolume(gainOf(volume));
    }
}
