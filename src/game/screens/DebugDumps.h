// What the debug menu prints to standard output: the game's state in a form
// that can be pasted back into code (a camera pose, a player placement), the
// save bytes as a C string, and the sound memory's layout.
#pragma once

#include <engine/math/CameraTransform.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <cstdint>

struct DebugStateDump {
    const char* levelName = "";
    int32_t gameState = 0;
    CameraTransform camera;
    psyqo::Vec3 playerPosition;
    Angle playerYaw = 0;
};

void printStateDump(const DebugStateDump& state);
void printSaveDump(const uint8_t (&saveData)[16]);
void printSoundMemoryDump();
