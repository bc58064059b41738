// The OpenAL output device and context, HRTF where offered, and the one EFX
// reverb slot that reverb sends and the music go to.
#pragma once

#include "OpenALUtil.h"

#include <cstdint>
#include <string>
#include <vector>

// The reverb slot sounds send to; kNoReverbSlot until the device is ready.
constexpr uint32_t kNoReverbSlot = 0xFFFFFFFFu;
extern uint32_t reverbSlotId;

// The cave reverb preset, as single-precision floats.
const EFXEAXREVERBPROPERTIES& caveReverbPreset();

// Splits an ALC device list: names separated by a zero byte, ended by an
// empty name.
std::vector<std::string> splitDeviceList(const char* list);

class SoundDevice {
public:
    bool init();
    void initHrtf();
    void initEfx();
    bool shutdown();

    ALCdevice* alcDevice = nullptr;
    ALCcontext* alcContext = nullptr;
    uint32_t effectSlot = 0;
    uint32_t effect = 0;
    bool efxReady = false;
};
