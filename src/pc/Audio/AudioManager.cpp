#include "AudioManager.h"

IAudioManager* audioManager = nullptr;

bool AudioManager::init() {
    if (!device.init()) return false;
    reverbSlotId = device.effectSlot;
    return true;
}

void AudioManager::update() {}

void AudioManager::shutdown() { device.shutdown(); }
