#include "TrackerMusicPlayer.h"

#include "SoundDevice.h"

#include <fmt/format.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <cstdio>

TrackerMusicPlayer* trackerMusicPlayer = nullptr;

namespace {
constexpr ALsizei kBytesPerFrame = 2 * sizeof(int16_t);
// The worker renders a second in tenths, so a stop waits for a tenth at most.
constexpr size_t kFramesPerSlice = TrackerMusicPlayer::kSampleRate / 10;

void rewind(openmpt::module& m) { m.set_position_order_row(0, 0); }
}  // namespace

TrackerMusicPlayer::~TrackerMusicPlayer() {
    {
        std::lock_guard lock(mutex);
        quit = true;
        generation++;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

bool TrackerMusicPlayer::init() {
    alGenBuffers(kBufferCount, buffers);
    state = Initial;
    return CHECK_AL_ERROR();
}

void TrackerMusicPlayer::setModule(openmpt::module* m) {
    // Without a module there is nothing playing to stop, and the state stays.
    if (module) stop();
    if (m) m->set_repeat_count(-1);
    std::lock_guard lock(mutex);
    module = m;
}

void TrackerMusicPlayer::createSource() {
    alGenSources(1, &source);
    CHECK_AL_ERROR();
    // Before the device is set up there is no slot to name.
    if (reverbSlotId == kNoReverbSlot) return;
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(reverbSlotId), 0, AL_FILTER_NULL);
    CHECK_AL_ERROR();
}

void TrackerMusicPlayer::play() {
    switch (state) {
    case Initial:
    case Stopped:
        if (!module) {
            std::puts("[error] TrackerMusicPlayer: play called without a module");
            return;
        }
        createSource();
        state = Playing;
        sourceStarted = false;
        freeBuffers.assign(std::begin(buffers), std::end(buffers));
        requestBlocks(kBufferCount);
        break;
    case Paused:
        state = Playing;
        if (sourceStarted) {
            alSourcePlay(source);
            CHECK_AL_ERROR();
        }
        update();
        break;
    default: std::puts("called play while already playing: TODO!"); break;
    }
}

void TrackerMusicPlayer::pause() {
    if (state != Playing) return;
    if (sourceStarted) {
        alSourcePause(source);
        CHECK_AL_ERROR();
    }
    state = Paused;
}

void TrackerMusicPlayer::stop() {
    cancelRendering();
    if (source != 0) {
        alSourceStop(source);
        CHECK_AL_ERROR();
        alDeleteSources(1, &source);
        CHECK_AL_ERROR();
    }
    source = 0;
    sourceStarted = false;
    freeBuffers.clear();
    state = Stopped;
    if (module) rewind(*module);
}

void TrackerMusicPlayer::startWorker() {
    worker = std::thread([this] { workerLoop(); });
}

void TrackerMusicPlayer::workerLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return quit || (requested > 0 && module); });
        if (quit) return;
        --requested;
        rendering = true;
        openmpt::module* const m = module;
        const uint64_t begun = generation.load();
        lock.unlock();
        Block block;
        renderBlock(*m, block, begun);
        lock.lock();
        rendering = false;
        if (generation.load() == begun) ready.push_back(std::move(block));
        rendered.notify_all();
    }
}

void TrackerMusicPlayer::renderBlock(openmpt::module& m, Block& block, uint64_t begun) {
    block.samples.resize(size_t(kFramesPerBuffer) * 2);
    while (block.frames < size_t(kFramesPerBuffer)) {
        if (generation.load(std::memory_order_relaxed) != begun) return;
        const size_t wanted = std::min(kFramesPerSlice, size_t(kFramesPerBuffer) - block.frames);
        const size_t got = m.read_interleaved_stereo(kSampleRate, wanted, block.samples.data() + block.frames * 2);
        block.frames += got;
        if (got < wanted) return;
    }
}

void TrackerMusicPlayer::requestBlocks(int count) {
    if (!worker.joinable()) startWorker();
    {
        std::lock_guard lock(mutex);
        requested += count;
    }
    wake.notify_one();
}

void TrackerMusicPlayer::cancelRendering() {
    std::unique_lock lock(mutex);
    generation++;
    requested = 0;
    rendered.wait(lock, [this] { return !rendering; });
    ready.clear();
}

void TrackerMusicPlayer::waitUntilRendered() {
    std::unique_lock lock(mutex);
    rendered.wait(lock, [this] { return (requested == 0 || !module) && !rendering; });
}

// A module that plays out (its repeat count changed, or a broken file) must
// not take the program down: the music stops, the game goes on.
void TrackerMusicPlayer::moduleEnded() {
    std::printf("[error] %s\n", fmt::format("Failed to read {} frames: reached EOF", kFramesPerBuffer).c_str());
    stop();
}

void TrackerMusicPlayer::update() {
    if (state != Playing) return;
    if (sourceStarted) {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        CHECK_AL_ERROR();
        for (ALint n = 0; n < processed; ++n) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(source, 1, &buffer);
            CHECK_AL_ERROR();
            freeBuffers.push_back(buffer);
        }
        if (processed > 0) requestBlocks(processed);
    }

    // The hand-over: every second the worker finished, in order. Each was
    // asked for with a free buffer, so there is one for each.
    std::deque<Block> finished;
    {
        std::lock_guard lock(mutex);
        finished.swap(ready);
    }
    int queued = 0;
    for (const Block& block : finished) {
        if (block.frames == 0) {
            moduleEnded();
            return;
        }
        const ALuint buffer = freeBuffers.front();
        freeBuffers.erase(freeBuffers.begin());
        alBufferData(buffer, AL_FORMAT_STEREO16, block.samples.data(), ALsizei(block.frames) * kBytesPerFrame,
                     kSampleRate);
        CHECK_AL_ERROR();
        alSourceQueueBuffers(source, 1, &buffer);
        CHECK_AL_ERROR();
        ++queued;
    }

    // The stream starts with all five seconds queued.
    if (!sourceStarted) {
        if (!freeBuffers.empty()) return;
        alSourcePlay(source);
        CHECK_AL_ERROR();
        sourceStarted = true;
        return;
    }
    if (queued == 0) return;
    // A main loop stalled for longer than the queued seconds (a long load)
    // lets the queue run dry and the source stop; now that it is filled
    // again the music goes on.
    ALint sourceState = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
    CHECK_AL_ERROR();
    if (sourceState == AL_STOPPED) {
        alSourcePlay(source);
        CHECK_AL_ERROR();
    }
}
