// Streams a tracker module into an OpenAL source, refilled every tick.
#pragma once

#include "OpenALUtil.h"

#include <cstdint>
#include <vector>

class TrackerMusicPlayer {
public:
    static constexpr int kBufferCount = 5;
    static constexpr int kSampleRate = 48000;

    bool init();
    void update();

    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    std::vector<int16_t> samples;
    bool playing = false;
};

extern TrackerMusicPlayer* trackerMusicPlayer;
