/*
 * Checks snowfall and the generic particle code it runs on. It covers how spawnSnowflake places a
 * flake and draws from the shared random generator, which UI texture cuts become particle types,
 * how the snow emitter holds a steady count, and how updateParticles moves, floors and retires
 * particles. Tests that seed randomState get it restored in TearDown, so the seeding does not
 * carry into other tests.
 */
#include <engine/core/Random.h>
#include <engine/view/Camera.h>
#include <game/particles/Snowfall.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

namespace {

class SnowfallTest : public ::testing::Test {
protected:
    void TearDown() override { randomState = saved; }
    // Captured when the fixture is constructed, before any test body seeds the generator.
    uint32_t saved = randomState;
};

// One spawn's expected result for a seed. l and m are the forward and sideways offsets before the
// yaw rotation, and draws is how many generator steps the spawn used.
struct Flake {
    const char* name;
    uint32_t seed;     // the generator state before the flake
    int32_t l, m;      // distance ahead and sideways offset drawn
    int32_t vx, vy, vz;
    int32_t size;
    int32_t lift;      // height above the camera
    uint32_t colour;
    uint32_t stateAfter;
    int draws;
};
// Seeds whose first draw is 2048 (the nearest far flake) and 2047 (the
// farthest near one); the expected values were worked out by hand from the
// generator's sequence.
const Flake kFlakes[] = {
    {"far", 1073741824u, 2048, -5652, 99, -347, -107, 31, 205, 0x8C8080, 2125292283u, 7},
    {"near", 1691877376u, 2047, -4039, 0, -302, 0, 13, 2128, 0x8B8080, 1985129841u, 9},
};

// Walks the same recurrence as the generator: multiply by 1103515245, add 12345, keep 31 bits. 999
// marks a state not reached within 64 steps and can never match an expected draw count.
uint32_t stepsBetween(uint32_t from, uint32_t to) {
    for (uint32_t n = 0; n < 64; ++n) {
        if (from == to) return n;
        from = (from * 1103515245u + 12345u) & 0x7fffffffu;
    }
    return 999;
}

TEST_F(SnowfallTest, ASeededFlakeHasEveryFieldAndUsesItsDraws) {
    Camera camera;
    camera.position = psyqo::Vec3::fromRaw(1000, 2000, -3000);
    camera.yaw = 300;
    // The offsets are rotated by yaw: forward l along (sin, cos) and sideways m along (cos, -sin),
    // each product divided by 4096.
    const int32_t s = fixedSin(camera.yaw), c = fixedCos(camera.yaw);
    for (const Flake& f : kFlakes) {
        randomState = f.seed;
        const Particle p = spawnSnowflake(camera);
        EXPECT_EQ(p.position.x.raw(), 1000 + f.l * s / 4096 + f.m * c / 4096) << f.name;
        EXPECT_EQ(p.position.y.raw(), 2000 + f.lift) << f.name;
        EXPECT_EQ(p.position.z.raw(), -3000 + f.l * c / 4096 - f.m * s / 4096) << f.name;
        EXPECT_EQ(p.velocity, psyqo::Vec3::fromRaw(f.vx, f.vy, f.vz)) << f.name;
        EXPECT_EQ(p.width, f.size) << f.name;
        EXPECT_EQ(p.height, f.size) << f.name;
        EXPECT_EQ(p.colour, f.colour) << f.name;
        EXPECT_EQ(p.age.raw(), 0);
        // 8192 raw is 2.0 in 4.12, the two seconds the emitter test relies on.
        EXPECT_EQ(p.lifetime.raw(), 8192);
        EXPECT_EQ(p.gravity, 0);
        EXPECT_EQ(p.speedFloor, -2048);
        EXPECT_EQ(p.typeIndex, kSnowflakeType);
        EXPECT_EQ(p.flags, 0);
        EXPECT_EQ(randomState, f.stateAfter) << f.name;
        // Checking the step count as well as the final state fixes how many random draws a spawn
        // uses: 7 for the far flake and 9 for the near one.
        EXPECT_EQ(stepsBetween(f.seed, randomState), uint32_t(f.draws)) << f.name;
    }
}

TEST_F(SnowfallTest, FlakesStartAheadOfTheCameraAlongItsYaw) {
    for (Angle yaw : {0, 512, 1024, -512, 700}) {
        Camera camera;
        camera.yaw = yaw;
        for (int i = 0; i < 50; ++i) {
            const Particle p = spawnSnowflake(camera);
            // Projection of the position onto the camera's forward (sin, cos) with the camera at
            // its default position. It is taken in 64 bits because each term multiplies a raw
            // position by a 4.12 factor.
            const int64_t ahead = int64_t(p.position.x.raw()) * fixedSin(yaw) + int64_t(p.position.z.raw()) * fixedCos(yaw);
            EXPECT_GE(ahead, 0) << yaw;
            EXPECT_LT(p.velocity.y.raw(), 0) << "always falling";
        }
    }
}

TEST_F(SnowfallTest, ParticleTypesAreCutFromTheUiTexture) {
    TextureInfo ui;
    ui.tpage = 0x2E5;  // blend bits set, dithering, page 5
    ui.id = 7;
    ui.u = 16;
    ui.v = 0;
    ui.clut = 0x7C00;
    for (uint32_t i = 0; i < 10; ++i) ui.cluts.push_back(0x10000u | (0x7C40 + i));
    const eastl::vector<ParticleType> types = particleTypesFrom(ui);
    ASSERT_EQ(types.size(), 4u);
    struct Expected {
        uint16_t tpage, clut;
        uint8_t u0, v0, u1, v1;
    };
    // The first type keeps the texture's own page and palette, and the rest take palettes 6, 8 and
    // 4 by index. The last two use 0x285, the given page with its 0x60 bits cleared.
    const Expected expected[4] = {{0x2E5, 0x7C00, 112, 160, 143, 191},
                                  {0x2E5, 0x7C46, 80, 176, 96, 191},
                                  {0x285, 0x7C48, 96, 176, 111, 191},
                                  {0x285, 0x7C44, 96, 160, 111, 175}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(types[i].tpage, expected[i].tpage) << i;
        EXPECT_EQ(types[i].clut, expected[i].clut) << i;
        EXPECT_EQ(types[i].textureId, 7) << i;
        EXPECT_EQ((std::array<uint8_t, 4>{types[i].u0, types[i].v0, types[i].u1, types[i].v1}),
                  (std::array<uint8_t, 4>{expected[i].u0, expected[i].v0, expected[i].u1, expected[i].v1}))
            << i;
    }
}

// A period shorter than the frame: one flake every frame, each living two
// seconds, so the snow holds steady at 120 flakes.
TEST_F(SnowfallTest, TheSnowEmitterMakesAFlakeEveryFrameAndFlakesLiveTwoSeconds) {
    Camera camera;
    ParticleEmitter emitter;
    // Disabled, the emitter adds nothing. Once enabled, each frame adds exactly one flake, and
    // updateParticles removes those past their lifetime, so the count settles at 120.
    resetSnowEmitter(emitter, [&camera](ParticleEmitter&) { return spawnSnowflake(camera); });
    eastl::vector<Particle> particles;
    updateEmitter(emitter, kFrame, particles);
    EXPECT_TRUE(particles.empty()) << "disabled";
    emitter.enabled = true;
    for (int frame = 1; frame <= 200; ++frame) {
        const size_t before = particles.size();
        updateEmitter(emitter, kFrame, particles);
        EXPECT_EQ(particles.size(), before + 1) << frame;
        updateParticles(particles, kFrame);
    }
    EXPECT_EQ(particles.size(), 120u);
}

TEST_F(SnowfallTest, ParticlesFallWithGravityDownToTheirFloorAndDieAfterTheirLifetime) {
    Particle falling;
    falling.velocity = psyqo::Vec3::fromRaw(4096, -100, -2048);
    falling.gravity = 4096;
    falling.speedFloor = 0;
    falling.lifetime = Fixed::fromRaw(136);
    Particle floored = falling;
    floored.speedFloor = -2048;  // larger than no magnitude: never applies
    Particle slow = falling;
    slow.speedFloor = 300;  // velocity y takes 300 while its magnitude is below
    eastl::vector<Particle> particles{falling, floored, slow};
    updateParticles(particles, kFrame);
    ASSERT_EQ(particles.size(), 3u);
    // The x step shows one frame is 68 raw: 4096 x 68 / 4096 = 68. Gravity applies before moving,
    // giving -100 - 68 = -168, and y moves by -168 x 68 / 4096 = -2.79, truncated to -2.
    EXPECT_EQ(particles[0].velocity.y.raw(), -168);
    EXPECT_EQ(particles[0].position, psyqo::Vec3::fromRaw(68, -2, -34));
    EXPECT_EQ(particles[1].velocity.y.raw(), -168);
    // The floor replaces a velocity whose magnitude is below it: 168 is under 300, so y becomes
    // +300 and moves 300 x 68 / 4096 = 4.
    EXPECT_EQ(particles[2].velocity.y.raw(), 300);
    EXPECT_EQ(particles[2].position.y.raw(), 4);
    updateParticles(particles, kFrame);
    // Lifetime 136 is two frames of 68. After the second frame the age equals it and the particles
    // survive, and the third frame removes all three.
    EXPECT_EQ(particles.size(), 3u) << "an age equal to the lifetime survives";
    updateParticles(particles, kFrame);
    EXPECT_TRUE(particles.empty());
}

}  // namespace
