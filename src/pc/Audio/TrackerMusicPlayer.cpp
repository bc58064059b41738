#include "TrackerMusicPlayer.h"

TrackerMusicPlayer* trackerMusicPlayer = nullptr;

bool TrackerMusicPlayer::init() {
    samples.resize(size_t(kSampleRate) * 2);
    alGenBuffers(kBufferCount, buffers);
    return CHECK_AL_ERROR();
}

void TrackerMusicPlayer::update() {}
