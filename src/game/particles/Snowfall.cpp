/*
 * Makes and moves particles. spawnSnowflake places a flake at a random spot around the camera,
 * turned by its yaw, and gives it random drift, size and a bluish colour. updateEmitter calls an
 * emitter's spawn callback when its timer falls below zero and appends the result. updateParticles
 * integrates velocity and age, then erases expired particles. Every nextRandom call advances the
 * random state, so the order of calls fixes which value each field receives.
 */
#include "Snowfall.h"

#include <engine/core/Random.h>
#include <engine/view/Camera.h>

#include <EASTL/algorithm.h>
#include <EASTL/utility.h>

namespace {


// UV corners are offsets from the UI texture's origin. blendBitsCleared drops the page's
// blend-mode bits for that type.
struct TypeSource {
    bool blendBitsCleared;
    // -1: the texture's own colour table; otherwise an entry of its list.
    int32_t clutEntry;
    uint8_t u0, v0, u1, v1;
};
constexpr TypeSource kParticleTypes[] = {
    {false, -1, 96, 160, 127, 191},
    {false, 6, 64, 176, 80, 191},
    {true, 8, 80, 176, 95, 191},
    {true, 4, 80, 160, 95, 175},
};
constexpr uint16_t kBlendModeBits = 0x60;

}  // namespace

Particle spawnSnowflake(const Camera& camera) {
    const Angle a = camera.yaw;
    const int32_t sinA = fixedSin(a), cosA = fixedCos(a);
    const psyqo::Vec3& p = camera.position;

    const int32_t r1 = int32_t(nextRandom());
    const int32_t l = r1;
    const int32_t r2 = int32_t(nextRandom());
    // l sets how far the flake lies along the camera's facing and m its sideways offset. With r2
    // at 2048, m is 0; with r2 at 0, m is -4l.
    const int32_t m = ((l * 8 * r2) >> 12) - 4 * l;

    Particle flake;
    // (l, m) is turned by the yaw: l runs along (sin, cos) in x/z and m along (cos, -sin). The
    // height rises by l * 410/4096, about a tenth of l.
    flake.position = psyqo::Vec3::fromRaw(p.x.raw() + Fixed::multiplyRaw(l, sinA) + Fixed::multiplyRaw(m, cosA),
                                          p.y.raw() + Fixed::multiplyRaw(l, 410),
                                          p.z.raw() + Fixed::multiplyRaw(l, cosA) - Fixed::multiplyRaw(m, sinA));
    // Drift is centred on a draw of 2048: (2048 * 41) >> 9 is 164, which cancels the -164.
    const int32_t vx = ((int32_t(nextRandom()) * 41) >> 9) - 164;
    const int32_t vz = ((int32_t(nextRandom()) * 41) >> 9) - 164;
    const int32_t vy = ((int32_t(nextRandom()) * 778) >> 12) - 819;
    flake.velocity = psyqo::Vec3::fromRaw(vx, vy, vz);
    // A draw of 2048 gives a size of 5 + 31 = 36.
    const int32_t size = ((int32_t(nextRandom()) * 5) >> 11) + 31;
    flake.width = flake.height = size;
    flake.age = Fixed();
    flake.lifetime = Fixed::fromRaw(8192);
    flake.gravity = 0;
    flake.speedFloor = -2048;
    flake.typeIndex = kSnowflakeType;
    flake.flags = 0;

    const bool near = r1 < 2048;
    // Near flakes, with r1 below 2048, get no sideways drift. The extra draw advances the state
    // before it is read for their size. The OR with 0x400 keeps the scale at 1024/4096 or more, so
    // a near flake is at least a quarter of size.
    if (near) {
        flake.velocity.x = flake.velocity.z = Fixed();
        nextRandom();
        flake.width = flake.height = int32_t(((randomState >> 21 | 0x400) * uint32_t(size)) >> 12);
    }
    // 0x80800 >> 12 is 0x80, so blue starts at 0x80. The two lower bytes are fixed at 0x80.
    const uint32_t blue = (nextRandom() * 12 + 0x80800) >> 12;
    flake.colour = 0x80 | 0x80 << 8 | blue << 16;
    // This raise draws after the colour, so moving it would change both values.
    if (near) flake.position.y += Fixed::fromRaw(int32_t((nextRandom() * 1638) >> 12) + 410);
    return flake;
}

eastl::vector<ParticleType> particleTypesFrom(const TextureInfo& uiTexture) {
    eastl::vector<ParticleType> types;
    for (const TypeSource& source : kParticleTypes) {
        ParticleType type;
        type.tpage = source.blendBitsCleared ? uint16_t(uiTexture.tpage & ~kBlendModeBits) : uiTexture.tpage;
        type.clut = uiTexture.clut;
        // A clutEntry of -1 keeps the texture's own colour table.
        if (source.clutEntry >= 0) uiTexture.clutAt(uint32_t(source.clutEntry), type.clut);
        type.textureId = uiTexture.id;
        // UVs are offset by the texture's origin and truncated to 8 bits.
        type.u0 = uint8_t(source.u0 + uiTexture.u);
        type.v0 = uint8_t(source.v0 + uiTexture.v);
        type.u1 = uint8_t(source.u1 + uiTexture.u);
        type.v1 = uint8_t(source.v1 + uiTexture.v);
        types.push_back(type);
    }
    return types;
}

void resetSnowEmitter(ParticleEmitter& emitter, eastl::function<Particle(ParticleEmitter&)> spawn) {
    emitter.enabled = false;
    emitter.period = Fixed::fromRaw(kSnowPeriod);
    emitter.spawn = eastl::move(spawn);
}

void updateEmitter(ParticleEmitter& emitter, Fixed dt, eastl::vector<Particle>& particles) {
    if (!emitter.enabled) return;
    emitter.elapsed += dt;
    emitter.timer -= dt;
    if (emitter.timer.raw() >= 0) return;
    // The timer is reloaded with the period and not with the overshoot, so each call spawns at
    // most one particle however large dt is.
    emitter.timer = emitter.period;
    if (emitter.spawn) particles.push_back(emitter.spawn(emitter));
}

void updateParticles(eastl::vector<Particle>& particles, Fixed dt) {
    const int32_t t = dt.raw();
    for (Particle& p : particles) {
        // Gravity is scaled by dt in 4.12: a gravity of 4096 over half a second (2048) takes 2048
        // from velocity y.
        int32_t vy = p.velocity.y.raw() - int32_t(int64_t(p.gravity) * t / 4096);
        // A floor larger than |vy| replaces vy, sign included.
        if (p.speedFloor > (vy < 0 ? -vy : vy)) vy = p.speedFloor;
        p.velocity.y = Fixed::fromRaw(vy);
        p.position.x += Fixed::fromRaw(int32_t(int64_t(p.velocity.x.raw()) * t / 4096));
        p.position.y += Fixed::fromRaw(int32_t(int64_t(p.velocity.y.raw()) * t / 4096));
        p.position.z += Fixed::fromRaw(int32_t(int64_t(p.velocity.z.raw()) * t / 4096));
        p.age += dt;
    }
    // A particle is removed only once its age exceeds its lifetime, and the removal keeps the
    // order of the particles that remain.
    particles.erase(eastl::remove_if(particles.begin(), particles.end(),
                                     [](const Particle& p) { return p.age > p.lifetime; }),
                    particles.end());
}
