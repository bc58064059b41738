#include "DebugDumps.h"

#include <cstdio>

namespace {

constexpr const char* kRule = "--------------------";
// The console's sound memory layout, of which this platform keeps only the
// numbers: music starts at the top of its 512 KiB, and no reverb work area
// is reserved in it (the reverb lives in the audio device).
constexpr unsigned kMusicStartAddress = 0x7FFFF;
constexpr unsigned kReverbStartAddress = 0;
constexpr unsigned kReverbSize = 0;

float units(const Fixed& v) { return float(v.raw()) / 4096.0f; }
float turns(Angle a) { return float(wrapAngle(a)) / 1024.0f; }

}  // namespace

void printStateDump(const DebugStateDump& s) {
    const psyqo::Vec3& c = s.camera.position;
    const float pitch = turns(s.camera.rotation[0]), yaw = turns(s.camera.rotation[1]);
    std::printf("level.name = %s\n", s.levelName);
    std::printf("gameState = %d\n", s.gameState);
    std::printf("camera.position = {%.4f, %.4f, %.4f};\ncamera.rotation = {%.4f, %.4f};\n", units(c.x), units(c.y),
                units(c.z), pitch, yaw);
    std::printf(
        "static constexpr auto tr = CameraTransform{.position = {%.4f, %.4f, %.4f}, .rotation = {%.4f, %.4f}, };\n",
        units(c.x), units(c.y), units(c.z), pitch, yaw);
    const psyqo::Vec3& p = s.playerPosition;
    std::printf("player.setPosition({%.4f, %.4f, %.4f});\nplayer.setYaw(%.2f);\n", units(p.x), units(p.y), units(p.z),
                turns(s.playerYaw));
}

void printSaveDump(const uint8_t (&saveData)[16]) {
    std::printf("static const char* save = \"");
    for (uint8_t byte : saveData) std::printf("\\x%02x", byte);
    std::printf("\";\n");
}

void printSoundMemoryDump() {
    std::puts(kRule);
    std::printf("SPU remaining memory: %u\n", 0u);
    std::printf("Music start addr: 0x%08X\n", kMusicStartAddress);
    std::printf("Reverb start addr: 0x%04X\n", kReverbStartAddress);
    std::printf("Reverb size: %u\n", kReverbSize);
    std::puts(kRule);
    // One line per sound-memory entry would follow; the table is never filled here.
    std::puts(kRule);
}
