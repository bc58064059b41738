/*
 * Wraps one OpenAL source that plays a SoundBuffer. The Sound keeps only a raw pointer to the
 * buffer, so the buffer must outlive it. Each setter forwards one source property to OpenAL and
 * checks for errors. Moving a Sound hands over the source name and leaves the old object with 0,
 * so its destructor does nothing.
 */
#include "Sound.h"

#include "SoundBuffer.h"
#include "SoundDevice.h"

#include <utility>

Sound::Sound() {
    alGenSources(1, &source);
    CHECK_AL_ERROR();
}

// Delegates so that the source exists before the buffer is attached.
Sound::Sound(SoundBuffer& b) : Sound() { setBuffer(b); }

// A null pointer gives a source with no buffer. The shared_ptr is not kept, so holding the buffer
// alive is up to the caller.
Sound::Sound(const std::shared_ptr<SoundBuffer>& b) : Sound() {
    if (b) setBuffer(*b);
}

Sound::~Sound() { release(); }

Sound::Sound(Sound&& other) noexcept
    : buffer(std::exchange(other.buffer, nullptr)), source(std::exchange(other.source, 0)) {}

Sound& Sound::operator=(Sound&& other) noexcept {
    if (this != &other) {
        // The target's own source is released before it takes over the other one.
        release();
        buffer = std::exchange(other.buffer, nullptr);
        source = std::exchange(other.source, 0);
    }
    return *this;
}

void Sound::release() {
    // A source of 0 means the Sound was moved from or already released.
    if (source == 0) return;
    // A playing source refuses to let go of its buffer.
    alSourceStop(source);
    CHECK_AL_ERROR();
    if (buffer) {
        // The buffer is detached before the source is deleted.
        alSourcei(source, AL_BUFFER, 0);
        CHECK_AL_ERROR();
    }
    alDeleteSources(1, &source);
    CHECK_AL_ERROR();
    source = 0;
}

void Sound::setBuffer(SoundBuffer& b) {
    buffer = &b;
    alSourcei(source, AL_BUFFER, ALint(b.buffer));
    CHECK_AL_ERROR();
}

// With a null pointer only the stored pointer is cleared; the source's attached OpenAL buffer
// stays as it was.
void Sound::setBuffer(const std::shared_ptr<SoundBuffer>& b) {
    if (b)
        setBuffer(*b);
    else
        buffer = nullptr;
}

void Sound::setLooping(bool looping) {
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    CHECK_AL_ERROR();
}

bool Sound::isLooping() const {
    ALint value = 0;
    alGetSourcei(source, AL_LOOPING, &value);
    CHECK_AL_ERROR();
    return value != 0;
}

void Sound::play() {
    alSourcePlay(source);
    CHECK_AL_ERROR();
}

void Sound::pause() {
    alSourcePause(source);
    CHECK_AL_ERROR();
}

void Sound::stop() {
    alSourceStop(source);
    CHECK_AL_ERROR();
}

void Sound::setPosition(float x, float y, float z) {
    alSource3f(source, AL_POSITION, x, y, z);
    CHECK_AL_ERROR();
}

void Sound::setReferenceDistance(float distance) {
    alSourcef(source, AL_REFERENCE_DISTANCE, distance);
    CHECK_AL_ERROR();
}

void Sound::setMaxDistance(float distance) {
    alSourcef(source, AL_MAX_DISTANCE, distance);
    CHECK_AL_ERROR();
}

void Sound::setVolume(float gain) {
    alSourcef(source, AL_GAIN, gain);
    CHECK_AL_ERROR();
}

void Sound::setPitch(float rate) {
    alSourcef(source, AL_PITCH, rate);
    CHECK_AL_ERROR();
}

void Sound::setRolloffFactor(float factor) {
    alSourcef(source, AL_ROLLOFF_FACTOR, factor);
    CHECK_AL_ERROR();
}

int Sound::getStatus() const {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    CHECK_AL_ERROR();
    if (state == AL_PLAYING) return 1;
    if (state == AL_PAUSED) return 2;
    return 0;
}

void Sound::setReverbEnabled(bool enabled) {
    if (reverbSlotId == kNoReverbSlot) return;
    // Disabling passes slot 0, which OpenAL treats as no effect slot; the send is send 0, with no
    // filter.
    alSource3i(source, AL_AUXILIARY_SEND_FILTER, enabled ? ALint(reverbSlotId) : 0, 0, AL_FILTER_NULL);
}

void Sound::setAuxiliarySend(ALuint slot) { alSource3i(source, AL_AUXILIARY_SEND_FILTER, ALint(slot), 0, AL_FILTER_NULL); }
