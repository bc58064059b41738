// An audio manager that does nothing and plays nothing: the base of every
// test fake, which overrides only what its test looks at.
#pragma once

#include <pc/Audio/IAudioManager.h>

#include <filesystem>
#include <string>

// Every member returns a fixed value or does nothing, so a subclass only overrides what its test
// checks.
class NullAudioManager : public IAudioManager {
public:
    // Reports success so that callers proceed as they would with working audio.
    bool init() override { return true; }
    void shutdown() override {}
    void loadSettings(const std::filesystem::path&) override {}
    void setBasePath(const std::filesystem::path&) override {}
    void setBaseName(const std::string&) override {}
    void update() override {}
    // Every sound gets id -1, and isSoundActive reports false for any id.
    int playSound(const std::string&) override { return -1; }
    // Position and volume are dropped and the call is routed to playSound, so a subclass that
    // overrides only playSound also sees 3D plays.
    int play3DSound(const std::string& file, float, float, float, float) override { return playSound(file); }
    void stopSound(int) override {}
    bool isSoundActive(int) override { return false; }
    // No Sound object exists; callers get null for every id.
    Sound* getSound(int) override { return nullptr; }
    void playSong(const std::string&) override {}
    void setSongVolume(const std::string&, float) override {}
    void resumeSong(const std::string&) override {}
    void pauseSong(const std::string&) override {}
    void stopSong(const std::string&) override {}
    bool isSongPlaying(const std::string&) override { return false; }
    // Songs never play, so their position is always 0.
    float getSongPosition(const std::string&) override { return 0.0f; }
    void setListenerPosition(float, float, float) override {}
    void setListenerOrientation(float, float, float, float, float, float) override {}
    void pauseAll(bool) override {}
    void resumeAll() override {}
    void setMuted(bool) override {}
    bool isMuted() override { return false; }
};
