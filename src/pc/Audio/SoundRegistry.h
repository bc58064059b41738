// Sound handles: a registered host path gets the next handle; the file is
// opened when the handle is first played.
#pragma once

#include <cstdint>
#include <string>

int32_t registerSound(const std::string& hostPath);
// Empty when the handle was never registered.
const std::string& registeredSoundPath(int32_t handle);
