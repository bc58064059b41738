// An audio manager that records what the voice layer asks it to play, whose
// music plays until it is stopped, as the game's looping music pieces do;
// every other sound ends at once, so voices never run out. The stops are
// recorded.
#pragma once

#include "RecordingAudioManager.h"

#include <pc/Audio/SoundBufferCache.h>

#include <algorithm>
#include <string>
#include <vector>

class LoopingAudioManager : public RecordingAudioManager {
public:
    // Ids of their own: a test may clear `played`.
    int playSound(const std::string& file) override {
        RecordingAudioManager::playSound(file);
        ++lastId;
        if (isLoopingMusicFile(file)) music.push_back(lastId);
        return lastId;
    }
    bool isSoundActive(int id) override {
        return std::find(music.begin(), music.end(), id) != music.end() &&
               std::find(stopped.begin(), stopped.end(), id) == stopped.end();
    }
    void stopSound(int id) override { stopped.push_back(id); }

    std::vector<int> stopped;

private:
    int lastId = 0;
    std::vector<int> music;
};
