// Sound handles: a registered host path gets the next handle; the file is
// opened when the handle is first played.
#pragma once

#include <cstdint>
#include <string>

// 0 means "not loaded"; registered handles start at 1 and are never reused.
using SoundHandle = uint32_t;

int32_t registerSound(const std::string& hostPath);
// Throws std::out_of_range for a handle that was never registered.
const std::string& registeredSoundPath(int32_t handle);
// Forgets a handle whose sound the game let go of; its number is not reused.
void unregisterSound(int32_t handle);
bool isSoundRegistered(int32_t handle);
