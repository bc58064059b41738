// Error checks after OpenAL calls, the listener setters and the reverb builder.
#pragma once

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx-presets.h>
#include <AL/efx.h>

#include <string>

// true: no error. Otherwise the error is written to standard error with the
// calling file and line.
bool checkALError(const char* file, int line);
bool checkALCError(const char* file, int line, ALCdevice* device);

#define CHECK_AL_ERROR() checkALError(__FILE__, __LINE__)
#define CHECK_ALC_ERROR(device) checkALCError(__FILE__, __LINE__, (device))

std::string alErrorText(ALenum code);
std::string alcErrorText(ALCenum code);

void setListenerPosition(float x, float y, float z);
void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);

// An EAX reverb (or a standard reverb where EAX reverb is missing) loaded
// with the preset; 0 on failure.
ALuint createReverbEffect(const EFXEAXREVERBPROPERTIES& preset);
