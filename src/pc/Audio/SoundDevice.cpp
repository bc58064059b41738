/*
 * Opens an OpenAL output device, trying the default first and then each listed device. It asks for
 * HRTF when the extension is offered, then creates a context and makes it current. Last, it sets
 * up one EFX slot holding a cave reverb. initEfx finds the device through the current context, so
 * it relies on init having made the context current. shutdown undoes these steps in reverse and
 * leaves both pointers null.
 */
#include "SoundDevice.h"

#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>

// Starts as kNoReverbSlot, the value TrackerMusicPlayer::createSource checks before it adds a
// reverb send.
uint32_t reverbSlotId = kNoReverbSlot;

namespace {
void say(const std::string& line) { std::puts(line.c_str()); }
}  // namespace

const EFXEAXREVERBPROPERTIES& caveReverbPreset() {
    // Function-local static: built once, on the first call, from the EFX preset macro.
    static const EFXEAXREVERBPROPERTIES preset = EFX_REVERB_PRESET_CAVE;
    return preset;
}

std::vector<std::string> splitDeviceList(const char* list) {
    std::vector<std::string> names;
    if (!list) return names;
    while (*list) {
        names.emplace_back(list);
        // Each name ends at its zero byte, so stepping size()+1 lands on the next name, and the
        // empty name stops the walk; e.g. "a\0bc\0\0" gives "a" and "bc". A null list gives no
        // names.
        list += names.back().size() + 1;
    }
    return names;
}

bool SoundDevice::init() {
    std::vector<std::string> devices;
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT")) {
        // With ALC_ENUMERATE_ALL_EXT every output device is listed; otherwise only the basic
        // device list is read.
        const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT");
        devices = splitDeviceList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
        for (const std::string& name : devices) say(fmt::format("Found OpenAL device: {}", name));
    } else {
        say("ALC_ENUMERATION_EXT is not present");
    }

    // A null default name is not turned into a string; the listed devices
    // are tried instead.
    const char* defaultName = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
    say(fmt::format("Default OpenAL device: {}", defaultName ? defaultName : ""));
    if (defaultName) alcDevice = alcOpenDevice(defaultName);
    if (!alcDevice) {
        for (const std::string& name : devices) {
            // The default device was already tried, so the fallback loop skips it; the first
            // device that opens is kept.
            if (defaultName && name == defaultName) continue;
            say(fmt::format("Trying to open OpenAL device: {}", name));
            alcDevice = alcOpenDevice(name.c_str());
            if (alcDevice) break;
        }
    }
    if (!alcDevice) {
        say("[error] Failed to create OpenAL device");
        return false;
    }

    // HRTF is asked for by resetting the device, and that happens before any context is created
    // here.
    initHrtf();

    // A context kept from an earlier init is reused rather than created again.
    if (!alcContext) {
        alcContext = alcCreateContext(alcDevice, nullptr);
        if (!CHECK_ALC_ERROR(alcDevice) || !alcContext) {
            say("[error] Failed to create OpenAL audio context");
            return false;
        }
    }
    const ALCboolean current = alcMakeContextCurrent(alcContext);
    if (!(current && CHECK_ALC_ERROR(alcDevice))) {
        say("[error] Failed to make OpenAL audio context current");
        return false;
    }

    say(fmt::format("OpenAL version: {}", alGetString(AL_VERSION)));
    say(fmt::format("OpenAL vendor: {}", alGetString(AL_VENDOR)));
    say(fmt::format("OpenAL renderer: {}", alGetString(AL_RENDERER)));
    ALCint frequency = 0;
    // Only logged; nothing else reads the mixing rate.
    alcGetIntegerv(alcDevice, ALC_FREQUENCY, 1, &frequency);
    say(fmt::format("Sample rate: {}", frequency));

    initEfx();
    return true;
}

void SoundDevice::initHrtf() {
    if (!alcIsExtensionPresent(alcDevice, "ALC_SOFT_HRTF")) {
        say("HRTF supported: false");
        return;
    }
    say("HRTF supported: true");
    ALCint count = 0;
    alcGetIntegerv(alcDevice, ALC_NUM_HRTF_SPECIFIERS_SOFT, 1, &count);
    if (count == 0) {
        say("No HRTFs found");
    } else {
        say(fmt::format("Num HRTFs found: {}", count));
    }
    say("Available HRTFs:");
    auto getStringi = reinterpret_cast<LPALCGETSTRINGISOFT>(alcGetProcAddress(alcDevice, "alcGetStringiSOFT"));
    auto resetDevice = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(alcDevice, "alcResetDeviceSOFT"));
    // Names are listed only when alcGetStringiSOFT was found; a count of 0 skips the loop.
    for (ALCint i = 0; i < count && getStringi; ++i) {
        const ALCchar* name = getStringi(alcDevice, ALC_HRTF_SPECIFIER_SOFT, i);
        say(fmt::format("    {}: {}", i, name ? name : ""));
    }
    say("Using default HRTF...");
    // Zero-terminated attribute list; asking for HRTF without naming one leaves the choice of HRTF
    // to the implementation.
    const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_TRUE, 0};
    // A missing reset function is logged like a failed reset, and init goes on either way, since
    // initHrtf reports nothing back.
    if (!resetDevice || !resetDevice(alcDevice, attributes)) {
        say(fmt::format("[error] failed to reset device: {}\n", alcGetString(alcDevice, alcGetError(alcDevice))));
    }
}

void SoundDevice::initEfx() {
    // The device comes from the current context, so this needs the context that init made current.
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    if (!alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
        std::fputs("Error: EFX not supported\n", stderr);
        return;
    }
    effect = createReverbEffect(caveReverbPreset());
    // A failed reverb setup ends the program, while a missing EFX extension only logs and leaves
    // efxReady false.
    if (effect == 0) std::exit(1);
    ALuint slot = 0;
    alGenAuxiliaryEffectSlots(1, &slot);
    effectSlot = slot;
    if (!CHECK_ALC_ERROR(device)) std::exit(1);
    // Once the effect is attached to the slot, sources that send to this slot get the cave reverb.
    alAuxiliaryEffectSloti(effectSlot, AL_EFFECTSLOT_EFFECT, ALint(effect));
    if (!CHECK_ALC_ERROR(device)) std::exit(1);
    // Tells shutdown that the slot and the effect exist and must be deleted.
    efxReady = true;
}

bool SoundDevice::shutdown() {
    // The slot and the effect are AL objects of the context, so they go
    // while it is still current.
    if (efxReady) {
        ALuint slot = effectSlot, fx = effect;
        alDeleteAuxiliaryEffectSlots(1, &slot);
        CHECK_ALC_ERROR(alcDevice);
        alDeleteEffects(1, &fx);
        CHECK_ALC_ERROR(alcDevice);
        efxReady = false;
    }
    alcMakeContextCurrent(nullptr);
    CHECK_ALC_ERROR(alcDevice);
    alcDestroyContext(alcContext);
    CHECK_ALC_ERROR(alcDevice);
    alcContext = nullptr;
    // Returns whether the device closed; the pointer is cleared either way.
    const bool closed = alcCloseDevice(alcDevice) == ALC_TRUE;
    alcDevice = nullptr;
    return closed;
}
