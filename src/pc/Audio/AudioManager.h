// The OpenAL implementation of IAudioManager.
#pragma once

#include "IAudioManager.h"
#include "SoundDevice.h"

class AudioManager : public IAudioManager {
public:
    bool init() override;
    void update() override;
    void shutdown() override;

    float defaultVolume = 100.0f;
    float defaultPitch = 1.0f;
    float defaultReferenceDistance = 7.5f;
    float defaultMaxDistance = 100.0f;
    float defaultRolloffFactor = 1.0f;

    SoundDevice device;
};
