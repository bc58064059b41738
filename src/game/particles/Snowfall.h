// Falling snow: the flakes the snow emitter makes around the camera, and the
// picture types all particles are cut from in the UI texture.
#pragma once

#include "Particle.h"

#include <engine/vram/TextureInfo.h>

#include <EASTL/vector.h>

struct Camera;

// Type of a snowflake in the list particleTypesFrom builds.
inline constexpr int32_t kSnowflakeType = 2;
// A new flake every frame: the period is shorter than a frame's step.
inline constexpr int32_t kSnowPeriod = 61;

// One flake ahead of the camera along its yaw, spread sideways and higher
// the farther away it is, falling and drifting. Draws seven numbers from the
// shared random generator for a far flake and nine for a near one (the first
// draw below 2048), which falls straight and is a quarter to half the size.
Particle spawnSnowflake(const Camera& camera);

// The four particle pictures of the UI texture, texel rectangles relative to
// the texture: 0 and 1 on its own page, 2 and 3 with the blend-mode bits
// cleared; colour tables: its own, then entries 6, 8 and 4 of its list.
eastl::vector<ParticleType> particleTypesFrom(const TextureInfo& uiTexture);

// Sets the snow emitter up (disabled) around a spawn function.
void resetSnowEmitter(ParticleEmitter& emitter, eastl::function<Particle(ParticleEmitter&)> spawn);

// One frame of an emitter: its clock runs and, when its timer drops below 0,
// it appends one particle and starts the timer over. Only when enabled.
void updateEmitter(ParticleEmitter& emitter, Fixed dt, eastl::vector<Particle>& particles);

// One frame of every particle: gravity and the speed floor on velocity y,
// movement, ageing; particles older than their lifetime are removed in place.
void updateParticles(eastl::vector<Particle>& particles, Fixed dt);
