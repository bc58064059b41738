// The audio service the game reaches through the process-wide pointer.
// Sounds are addressed by integer ids, streamed songs by a text tag.
#pragma once

#include <filesystem>
#include <string>

class Sound;

class IAudioManager {
public:
    virtual ~IAudioManager() = default;
    virtual bool init() = 0;
    virtual void shutdown() = 0;
    virtual void loadSettings(const std::filesystem::path& path) = 0;
    virtual void setBasePath(const std::filesystem::path& path) = 0;
    virtual void setBaseName(const std::string& name) = 0;
    // Once per main loop pass: starts queued sounds, drops finished ones and
    // refills the playing songs.
    virtual void update() = 0;

    // Queues the sound; the next update starts it. -1 when the file fails to load.
    virtual int playSound(const std::string& file) = 0;
    virtual int play3DSound(const std::string& file, float x, float y, float z, float pitch) = 0;
    virtual void stopSound(int id) = 0;
    virtual bool isSoundActive(int id) = 0;
    // Owned by the manager: use at once, never keep.
    virtual Sound* getSound(int id) = 0;
    // Forgets the file's loaded samples once no sound plays them; the next
    // play reads the file again. A manager without a cache keeps nothing.
    virtual void releaseSoundFile(const std::string& file) { (void)file; }

    virtual void playSong(const std::string& tag) = 0;
    virtual void setSongVolume(const std::string& tag, float volume) = 0;
    virtual void resumeSong(const std::string& tag) = 0;
    virtual void pauseSong(const std::string& tag) = 0;
    virtual void stopSong(const std::string& tag) = 0;
    virtual bool isSongPlaying(const std::string& tag) = 0;
    virtual float getSongPosition(const std::string& tag) = 0;

    virtual void setListenerPosition(float x, float y, float z) = 0;
    virtual void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ) = 0;
    virtual void pauseAll(bool alsoSongs) = 0;
    virtual void resumeAll() = 0;
    virtual void setMuted(bool muted) = 0;
    virtual bool isMuted() = 0;
};

extern IAudioManager* audioManager;
