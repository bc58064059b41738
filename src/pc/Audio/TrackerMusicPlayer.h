// Streams a tracker module into an OpenAL source: five one-second buffers at
// 48 kHz stereo, each refilled as soon as the source has played it. The
// module is rendered on a worker thread, a second at a time, so that no frame
// waits for the mixer (the five seconds a song starts with take tens of
// milliseconds); update(), called once a frame, hands what the worker has
// finished to OpenAL, so the main thread alone talks to OpenAL and the
// worker alone reads the module while it plays.
#pragma once

#include "OpenALUtil.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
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
    ~TrackerMusicPlayer();
    TrackerMusicPlayer(const TrackerMusicPlayer&) = delete;
    TrackerMusicPlayer& operator=(const TrackerMusicPlayer&) = delete;

    bool init();
    // The module stays owned by the caller, who detaches it (null) before
    // destroying it. Detaching waits for a second the worker is rendering.
    void setModule(openmpt::module* m);
    bool usesModule(const openmpt::module* m) const { return m == module; }
    // From the start: asks the worker for the first five seconds and returns;
    // the source starts at the first update() that finds them all rendered.
    // From a pause: the source goes on at once.
    void play();
    void pause();
    // Drops what the worker rendered or is rendering, and rewinds the module.
    void stop();
    // Once a frame: queues the seconds the worker finished into the buffers
    // the source has played, and asks it for as many more.
    void update();
    void createSource();

    // Blocks until the worker has rendered every second asked of it; the
    // module may then be read until the next update(). For tests and tools
    // that need the stream in a known state; the game never waits.
    void waitUntilRendered();

    ALuint getSource() const { return source; }
    int getState() const { return state; }
    const ALuint* getBuffers() const { return buffers; }

private:
    // One second of the module, rendered by the worker.
    struct Block {
        std::vector<int16_t> samples;
        size_t frames = 0;
    };

    void startWorker();
    void workerLoop();
    // Renders the next second of the module; fewer frames (0 at the end)
    // when the module has no more to give. Runs on the worker.
    void renderBlock(openmpt::module& m, Block& block, uint64_t generation);
    // Asks the worker for `count` more seconds.
    void requestBlocks(int count);
    // Forgets every request and waits until the worker has let go of the
    // module.
    void cancelRendering();
    void moduleEnded();

    ALuint source = 0;
    ALuint buffers[kBufferCount] = {};
    // Buffers holding nothing the source still has to play.
    std::vector<ALuint> freeBuffers;
    // Whether the source has been started since play() began the stream.
    bool sourceStarted = false;
    openmpt::module* module = nullptr;
    int state = Initial;

    // Shared with the worker, under `mutex`.
    std::thread worker;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable rendered;
    int requested = 0;
    bool rendering = false;
    bool quit = false;
    std::deque<Block> ready;
    // Moves on at every cancel: a second begun before it is dropped.
    std::atomic<uint64_t> generation{0};
};

extern TrackerMusicPlayer* trackerMusicPlayer;
