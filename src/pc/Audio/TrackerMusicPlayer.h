// Streams a tracker module into an OpenAL source: five one-second buffers at
// 48 kHz stereo, each refilled as soon as the source has played it.
#pragma once

#include "OpenALUtil.h"

#include <cstdint>
#include <vector>

namespace openmpt {
class module;
}

class TrackerMusicPlayer {
public:
    static constexpr int kBufferCount = 5;
    static constexpr int kSampleRate = 48000;
    static constexpr int kFramesPerBuffer = kSampleRate;

    enum State : int { Initial = 0, Playing = 1, Paused = 2, Stopped = 3 };

    TrackerMusicPlayer() = default;
    TrackerMusicPlayer(const TrackerMusicPlayer&) = delete;
    TrackerMusicPlayer& operator=(const TrackerMusicPlayer&) = delete;

    bool init();
    // The module stays owned by the caller, who detaches it (null) before
    // destroying it.
    void setModule(openmpt::module* m);
    bool usesModule(const openmpt::module* m) const { return m == module; }
    void play();
    void pause();
    void stop();
    void update();
    void fillAllBuffers();
    void createSource();

    ALuint getSource() const { return source; }
    int getState() const { return state; }
    const ALuint* getBuffers() const { return buffers; }

private:
    // Renders the next second of the module into one buffer; false when the
    // module has nothing more to give.
    bool renderInto(ALuint buffer);
    void moduleEnded();

    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    std::vector<int16_t> samples;
    openmpt::module* module = nullptr;
    int state = Initial;
};

extern TrackerMusicPlayer* trackerMusicPlayer;
