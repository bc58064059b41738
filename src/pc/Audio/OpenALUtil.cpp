/*
 * Turns OpenAL and ALC error codes into messages and checks for them after calls; CHECK_AL_ERROR
 * and CHECK_ALC_ERROR add the calling file and line. The file also sets the listener's position
 * and orientation and builds a reverb effect from an EFX preset, choosing EAX reverb when the
 * implementation knows it.
 */
#include "OpenALUtil.h"

#include <fmt/format.h>

#include <cstdio>
#include <iostream>

// Known codes get fixed text; any other code is printed as its number.
std::string alErrorText(ALenum code) {
    switch (code) {
    case AL_INVALID_NAME: return "AL_INVALID_NAME: a bad name (ID) was passed to an OpenAL function";
    case AL_INVALID_ENUM: return "AL_INVALID_ENUM: an invalid enum value was passed to an OpenAL function";
    case AL_INVALID_VALUE: return "AL_INVALID_VALUE: an invalid value was passed to an OpenAL function";
    case AL_INVALID_OPERATION: return "AL_INVALID_OPERATION: the requested operation is not valid";
    case AL_OUT_OF_MEMORY: return "AL_OUT_OF_MEMORY: the requested operation resulted in OpenAL running out of memory";
    default: return fmt::format("UNKNOWN AL ERROR: {}", code);
    }
}

std::string alcErrorText(ALCenum code) {
    switch (code) {
    case ALC_INVALID_DEVICE: return "ALC_INVALID_DEVICE: a bad device was passed to an OpenAL function";
    case ALC_INVALID_CONTEXT: return "ALC_INVALID_CONTEXT: a bad context was passed to an OpenAL function";
    case ALC_INVALID_ENUM: return "ALC_INVALID_ENUM: an unknown enum value was passed to an OpenAL function";
    case ALC_INVALID_VALUE: return "ALC_INVALID_VALUE: an invalid value was passed to an OpenAL function";
    case ALC_OUT_OF_MEMORY:
        return "ALC_OUT_OF_MEMORY: the requested operation resulted in OpenAL running out of memory";
    default: return fmt::format("UNKNOWN ALC ERROR: {}", code);
    }
}

// alGetError returns the pending error and resets it. A call that is not followed by a check
// leaves its error to be reported by the next check, under that check's file and line.
bool checkALError(const char* file, int line) {
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    std::cerr << "Error: (" << file << ": " << line << ")\n" << alErrorText(error) << std::endl;
    return false;
}

// ALC errors are read per device, so the caller must pass the device the failing call used.
bool checkALCError(const char* file, int line, ALCdevice* device) {
    const ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR) return true;
    std::cerr << "***ERROR*** (" << file << ": " << line << ")\n" << alcErrorText(error) << std::endl;
    return false;
}

void setListenerPosition(float x, float y, float z) {
    alListener3f(AL_POSITION, x, y, z);
    CHECK_AL_ERROR();
}

void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ) {
    // AL_ORIENTATION takes six floats: the "at" vector followed by the "up" vector.
    const ALfloat orientation[6] = {atX, atY, atZ, upX, upY, upZ};
    alListenerfv(AL_ORIENTATION, orientation);
    CHECK_AL_ERROR();
}

ALuint createReverbEffect(const EFXEAXREVERBPROPERTIES& r) {
    ALuint effect = 0;
    alGenEffects(1, &effect);
    // alGetEnumValue returns 0 for an enum name the implementation does not know, and then the
    // standard reverb is used.
    if (alGetEnumValue("AL_EFFECT_EAXREVERB") != 0) {
        std::puts("Using EAX Reverb");
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
        alEffectf(effect, AL_EAXREVERB_DENSITY, r.flDensity);
        alEffectf(effect, AL_EAXREVERB_DIFFUSION, r.flDiffusion);
        alEffectf(effect, AL_EAXREVERB_GAIN, r.flGain);
        alEffectf(effect, AL_EAXREVERB_GAINHF, r.flGainHF);
        alEffectf(effect, AL_EAXREVERB_GAINLF, r.flGainLF);
        alEffectf(effect, AL_EAXREVERB_DECAY_TIME, r.flDecayTime);
        alEffectf(effect, AL_EAXREVERB_DECAY_HFRATIO, r.flDecayHFRatio);
        alEffectf(effect, AL_EAXREVERB_DECAY_LFRATIO, r.flDecayLFRatio);
        alEffectf(effect, AL_EAXREVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
        alEffectf(effect, AL_EAXREVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
        alEffectfv(effect, AL_EAXREVERB_REFLECTIONS_PAN, r.flReflectionsPan);
        alEffectf(effect, AL_EAXREVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
        alEffectf(effect, AL_EAXREVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
        alEffectfv(effect, AL_EAXREVERB_LATE_REVERB_PAN, r.flLateReverbPan);
        alEffectf(effect, AL_EAXREVERB_ECHO_TIME, r.flEchoTime);
        alEffectf(effect, AL_EAXREVERB_ECHO_DEPTH, r.flEchoDepth);
        alEffectf(effect, AL_EAXREVERB_MODULATION_TIME, r.flModulationTime);
        alEffectf(effect, AL_EAXREVERB_MODULATION_DEPTH, r.flModulationDepth);
        alEffectf(effect, AL_EAXREVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
        alEffectf(effect, AL_EAXREVERB_HFREFERENCE, r.flHFReference);
        alEffectf(effect, AL_EAXREVERB_LFREFERENCE, r.flLFReference);
        alEffectf(effect, AL_EAXREVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
        alEffecti(effect, AL_EAXREVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
    } else {
        // The standard reverb has no LF, pan, echo, modulation or reference parameters, so those
        // preset fields are not used here.
        std::puts("Using Standard Reverb");
        alEffecti(effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
        alEffectf(effect, AL_REVERB_DENSITY, r.flDensity);
        alEffectf(effect, AL_REVERB_DIFFUSION, r.flDiffusion);
        alEffectf(effect, AL_REVERB_GAIN, r.flGain);
        alEffectf(effect, AL_REVERB_GAINHF, r.flGainHF);
        alEffectf(effect, AL_REVERB_DECAY_TIME, r.flDecayTime);
        alEffectf(effect, AL_REVERB_DECAY_HFRATIO, r.flDecayHFRatio);
        alEffectf(effect, AL_REVERB_REFLECTIONS_GAIN, r.flReflectionsGain);
        alEffectf(effect, AL_REVERB_REFLECTIONS_DELAY, r.flReflectionsDelay);
        alEffectf(effect, AL_REVERB_LATE_REVERB_GAIN, r.flLateReverbGain);
        alEffectf(effect, AL_REVERB_LATE_REVERB_DELAY, r.flLateReverbDelay);
        alEffectf(effect, AL_REVERB_AIR_ABSORPTION_GAINHF, r.flAirAbsorptionGainHF);
        alEffectf(effect, AL_REVERB_ROOM_ROLLOFF_FACTOR, r.flRoomRolloffFactor);
        alEffecti(effect, AL_REVERB_DECAY_HFLIMIT, r.iDecayHFLimit);
    }
    // One check after all the calls is enough: OpenAL keeps the first error from any of them until
    // it is read.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR) return effect;
    std::fprintf(stderr, "OpenAL error: %s\n", alGetString(error));
    // The effect is deleted only if it was created, and 0 tells the caller that no effect exists.
    if (alIsEffect(effect)) alDeleteEffects(1, &effect);
    return 0;
}
