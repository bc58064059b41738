// Particles, the emitters that make them and the picture each type is drawn with.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>

#include <EASTL/functional.h>

#include <cstdint>

struct Particle {
    psyqo::Vec3 position;
    Fixed age;
    Fixed lifetime;
    psyqo::Vec3 velocity;
    int32_t width = 0;
    int32_t height = 0;
    // Subtracted from velocity y per second.
    int32_t gravity = 0;
    // When greater than the magnitude of velocity y, velocity y takes it.
    int32_t speedFloor = 0;
    int32_t typeIndex = 0;
    uint8_t flags = 0;
    uint32_t colour = 0;
};

struct ParticleEmitter {
    psyqo::Vec3 position;
    Fixed elapsed;
    // 0 = never expires.
    Fixed lifetime;
    Fixed period;
    Fixed timer;
    bool enabled = false;
    eastl::function<Particle(ParticleEmitter&)> spawn;
};

// Where a particle type's picture sits in video memory.
struct ParticleType {
    uint16_t tpage = 0;
    uint16_t clut = 0;
    uint16_t textureId = 0;
    uint16_t zero = 0;
    uint8_t u0 = 0;
    uint8_t v0 = 0;
    uint8_t u1 = 0;
    uint8_t v1 = 0;
};
