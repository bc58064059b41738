// The OpenAL implementation of IAudioManager: the device and its reverb, the
// shared WAV buffers, one source per played sound, and the Ogg songs.
#pragma once

#include "IAudioManager.h"
#include "Music.h"
#include "Sound.h"
#include "SoundBufferCache.h"
#include "SoundDevice.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// Pairs a heap-held Sound with its id. An entry built without an id keeps -1, the same value
// playSound reports for a failed load.
struct SoundEntry {
    std::unique_ptr<Sound> sound;
    int id = -1;
};

// Copying is deleted. The members could not be copied anyway, because the entries hold unique_ptr
// and Music has a deleted copy constructor.
class AudioManager : public IAudioManager {
public:
    AudioManager() = default;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    ~AudioManager() override = default;

    bool init() override;
    void shutdown() override;
    void loadSettings(const std::filesystem::path& path) override;
    void setBasePath(const std::filesystem::path& path) override { basePath = path; }
    void setBaseName(const std::string& name) override { baseName = name; }
    void update() override;

    int playSound(const std::string& file) override;
    int play3DSound(const std::string& file, float x, float y, float z, float pitch) override;
    void stopSound(int id) override;
    bool isSoundActive(int id) override;
    Sound* getSound(int id) override;
    void releaseSoundFile(const std::string& file) override;

    void playSong(const std::string& tag) override;
    void setSongVolume(const std::string& tag, float volume) override;
    void resumeSong(const std::string& tag) override;
    void pauseSong(const std::string& tag) override;
    void stopSong(const std::string& tag) override;
    bool isSongPlaying(const std::string& tag) override;
    float getSongPosition(const std::string& tag) override;

    void setListenerPosition(float x, float y, float z) override;
    void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ) override;
    void pauseAll(bool alsoSongs) override;
    void resumeAll() override;
    void setMuted(bool muted) override;
    bool isMuted() override;

    // Queued sounds are those playSound has accepted but update has not started yet, so the two
    // counts can differ between updates.
    size_t activeSoundCount() const { return activeSounds.size(); }
    size_t queuedSoundCount() const { return queuedSounds.size(); }
    const SoundBufferCache& getBufferCache() const { return bufferCache; }

    float defaultVolume = 100.0f;
    float defaultPitch = 1.0f;
    float defaultReferenceDistance = 7.5f;
    float defaultMaxDistance = 100.0f;
    float defaultRolloffFactor = 1.0f;

    SoundDevice device;

private:
    // Finds the song or prints the not-found line.
    Music* findSong(const std::string& tag, const char* missingFormat);

    // Holds the WAV buffers that several sounds share; releaseSoundFile is the way to make it
    // forget one file's samples.
    SoundBufferCache bufferCache;
    std::filesystem::path basePath;
    std::string baseName;
    // Entries move from queuedSounds to activeSounds when update starts them, and the unique_ptr
    // moves with them.
    std::vector<SoundEntry> activeSounds;
    std::vector<SoundEntry> queuedSounds;
    // The Sound objects live on the heap, so these stay valid while the two
    // lists grow, shrink and move entries between them.
    std::unordered_map<int, Sound*> soundsById;
    // Ids start at 0, so 0 is a valid id; only -1 marks a failed play.
    int nextSoundId = 0;
    // Music declares a destructor and deletes copying, so it has no move constructor either. Songs
    // must therefore be built in place in this map, and the map's nodes never relocate them.
    std::unordered_map<std::string, Music> songs;
};
