// How the menus play their sounds: full volume, normal pitch, no reverb.
#pragma once

#include <pc/Audio/SoundEffectVoices.h>

#include <cstdint>

// The voice the sound plays on, or -1.
inline int playMenuSound(int32_t handle) { return playSFX(SoundHandle(handle), 0, kFullVolume, false); }
