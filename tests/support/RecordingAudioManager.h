// An audio manager that only records what the voice layer asks it to play:
// installed as the process-wide audioManager for its lifetime. Every sound
// ends at once, so voices never run out.
#pragma once

#include <pc/Audio/IAudioManager.h>
#include <pc/Audio/SoundEffectVoices.h>

#include <string>
#include <vector>

class RecordingAudioManager : public IAudioManager {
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

    bool init() override { return true; }
    void shutdown() override {}
    void loadSettings(const std::filesystem::path&) override {}
    void setBasePath(const std::filesystem::path&) override {}
    void setBaseName(const std::string&) override {}
    void update() override {}
    int playSound(const std::string& file) override {
        played.push_back(file);
        return int(played.size());
    }
    int play3DSound(const std::string& file, float, float, float, float) override { return playSound(file); }
    void stopSound(int) override {}
    bool isSoundActive(int) override { return false; }
    Sound* getSound(int) override { return nullptr; }
    void playSong(const std::string&) override {}
    void setSongVolume(const std::string&, float) override {}
    void resumeSong(const std::string&) override {}
    void pauseSong(const std::string&) override {}
    void stopSong(const std::string&) override {}
    bool isSongPlaying(const std::string&) override { return false; }
    float getSongPosition(const std::string&) override { return 0.0f; }
    void setListenerPosition(float, float, float) override {}
    void setListenerOrientation(float, float, float, float, float, float) override {}
    void pauseAll(bool) override {}
    void resumeAll() override {}
    void setMuted(bool) override {}
    bool isMuted() override { return false; }

private:
    IAudioManager* previous;
};
