#include "TrackerMusicPlayer.h"

#include "SoundDevice.h"

#include <fmt/format.h>
#include <libopenmpt/libopenmpt.hpp>

#include <cstdio>

TrackerMusicPlayer* trackerMusicPlayer = nullptr;

namespace {
constexpr ALsizei kBytesPerFrame = 2 * sizeof(int16_t);

void rewind(openmpt::module& m) { m.set_position_order_row(0, 0); }
}  // namespace

bool TrackerMusicPlayer::init() {
    samples.assign(size_t(kFramesPerBuffer) * 2, 0);
    alGenBuffers(kBufferCount, buffers);
    state = Initial;
    return CHECK_AL_ERROR();
}

void TrackerMusicPlayer::setModule(openmpt::module* m) {
    // Without a module there is nothing playing to stop, and the state stays.
    if (module) stop();
    module = m;
    if (module) module->set_repeat_count(-1);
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
        fillAllBuffers();
        if (state != Playing) return;
        alSourcePlay(source);
        CHECK_AL_ERROR();
        break;
    case Paused:
        alSourcePlay(source);
        CHECK_AL_ERROR();
        state = Playing;
        update();
        break;
    default: std::puts("called play while already playing: TODO!"); break;
    }
}

void TrackerMusicPlayer::pause() {
    if (state != Playing) return;
    alSourcePause(source);
    CHECK_AL_ERROR();
    state = Paused;
}

void TrackerMusicPlayer::stop() {
    if (source != 0) {
        alSourceStop(source);
        CHECK_AL_ERROR();
        alDeleteSources(1, &source);
        CHECK_AL_ERROR();
    }
    source = 0;
    state = Stopped;
    if (module) rewind(*module);
}

bool TrackerMusicPlayer::renderInto(ALuint buffer) {
    const size_t frames = module->read_interleaved_stereo(kSampleRate, kFramesPerBuffer, samples.data());
    if (frames == 0) return false;
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), ALsizei(frames) * kBytesPerFrame, kSampleRate);
    CHECK_AL_ERROR();
    return true;
}

// A module that plays out (its repeat count changed, or a broken file) must
// not take the program down: the music stops, the game goes on.
void TrackerMusicPlayer::moduleEnded() {
    std::printf("[error] %s\n", fmt::format("Failed to read {} frames: reached EOF", kFramesPerBuffer).c_str());
    stop();
}

void TrackerMusicPlayer::fillAllBuffers() {
    for (ALuint buffer : buffers) {
        if (!renderInto(buffer)) {
            moduleEnded();
            return;
        }
    }
    alSourceQueueBuffers(source, kBufferCount, buffers);
    CHECK_AL_ERROR();
}

void TrackerMusicPlayer::update() {
    if (state != Playing) return;
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    CHECK_AL_ERROR();
    if (processed < 1) return;

    for (ALint n = 0; n < processed; ++n) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        CHECK_AL_ERROR();
        if (!renderInto(buffer)) {
            moduleEnded();
            return;
        }
        alSourceQueueBuffers(source, 1, &buffer);
        CHECK_AL_ERROR();
    }

    // A main loop stalled for longer than the queued seconds (a long load)
    // lets the queue run dry and the source stop; now that it is full again
    // the music goes on.
    ALint sourceState = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
    CHECK_AL_ERROR();
    if (sourceState == AL_STOPPED) {
        alSourcePlay(source);
        CHECK_AL_ERROR();
    }
}
