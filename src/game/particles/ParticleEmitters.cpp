// The Game's particle set-up: the particle pictures of the UI texture and
// the snow emitter, whose flakes fall around wherever the camera is.
#include <game/Game.h>

#include "Snowfall.h"

void Game::initParticleEmitters() {
    const eastl::vector<ParticleType> types = particleTypesFrom(uiTexture);
    particleTypes.insert(particleTypes.end(), types.begin(), types.end());
    resetSnowEmitter(snowEmitter, [this](ParticleEmitter&) { return spawnSnowflake(camera); });
}
