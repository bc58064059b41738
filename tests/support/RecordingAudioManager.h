// An audio manager that only records what the voice layer asks it to play:
// installed as the process-wide audioManager for its lifetime. Every sound
// ends at once, so voices never run out.
#pragma once

#include "NullAudioManager.h"

#include <pc/Audio/SoundEffectVoices.h>

#include <string>
#include <vector>

class RecordingAudioManager : public NullAudioManager {
public:
    RecordingAudioManager() : previous(audioManager) { audioManager = this; }
    ~RecordingAudioManager() override {
        audioManager = previous;
        voiceSoundIds.fill(-1);
    }
    RecordingAudioManager(const RecordingAudioManager&) = delete;
    RecordingAudioManager& operator=(const RecordingAudioManager&) = delete;

    size_t timesPlayed(const std::string& file) const {
        size_t n = 0;
        for (const std::string& f : played) n += f == file;
        return n;
    }
    // Plays of files whose path holds `part` (such as "kv_effect_get.").
    size_t timesPlayedMatching(const std::string& part) const {
        size_t n = 0;
        for (const std::string& f : played) n += f.find(part) != std::string::npos;
        return n;
    }

    std::vector<std::string> played;

    int playSound(const std::string& file) override {
        played.push_back(file);
        return int(played.size());
    }

private:
    IAudioManager* previous;
};
