// One OpenAL source playing a shared buffer.
#pragma once

#include "OpenALUtil.h"

#include <memory>

class SoundBuffer;

class Sound {
public:
    Sound();
    explicit Sound(SoundBuffer& buffer);
    explicit Sound(const std::shared_ptr<SoundBuffer>& buffer);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    Sound(Sound&& other) noexcept;
    Sound& operator=(Sound&& other) noexcept;

    void setBuffer(SoundBuffer& buffer);
    void setBuffer(const std::shared_ptr<SoundBuffer>& buffer);

    void setLooping(bool looping);
    bool isLooping() const;
    void play();
    void pause();
    void stop();
    void setPosition(float x, float y, float z);
    void setReferenceDistance(float distance);
    void setMaxDistance(float distance);
    void setVolume(float gain);
    void setPitch(float rate);
    void setRolloffFactor(float factor);
    // 1 playing, 2 paused, 0 otherwise (initial or stopped).
    int getStatus() const;
    // Sends to the global reverb slot, or to none; ignored before the device
    // has been set up.
    void setReverbEnabled(bool enabled);
    void setAuxiliarySend(ALuint slot);

    ALuint getSource() const { return source; }
    SoundBuffer* getBuffer() const { return buffer; }

private:
    void release();

    SoundBuffer* buffer = nullptr;
    ALuint source = 0;
};
