/*
 * Alternates an NPC between pauses and walks. While a walk's target is still set it only waits;
 * once the target is cleared it draws a pause between minWait and maxWait. When the pause runs out
 * it picks a random point in the box, or on a ring around the centre, and hands it to the NPC as
 * its target.
 */
#include "WanderBehaviour.h"

#include <characters/character/CharacterObject.h>

#include <engine/core/Random.h>

static_assert(hashName("Wander") == WanderBehaviour::kName);

namespace {
// from + (to - from) x f / 4096, toward zero.
Fixed randomBetween(Fixed from, Fixed to, uint32_t f) {
    // The product is taken in 64 bits so wide ranges cannot overflow. For example, from 1024, to
    // 3072 and f 2048 give 1024 + 2048 x 2048 / 4096 = 2048.
    return from + Fixed::fromRaw(int32_t(int64_t((to - from).raw()) * f / 4096));
}
}  // namespace

void WanderBehaviour::update(CharacterObject& npc, Fixed dt) {
    if (walking) {
        if (npc.hasTarget) return;
        walking = 0;
        waitTimer = randomBetween(minWait, maxWait, nextRandom());
    }
    // A target someone else gave (a cutscene) is walked to first.
    if (npc.hasTarget) return;
    waitTimer -= dt;
    if (waitTimer.raw() > 0) return;

    psyqo::Vec3 target;
    if (useBox) {
        // Drawn one by one beforehand because C++ leaves the order of argument evaluation
        // unspecified, and the draws must happen in a fixed order.
        const uint32_t fx = nextRandom();
        const uint32_t fy = nextRandom();
        const uint32_t fz = nextRandom();
        target = {randomBetween(areaMin.x, areaMax.x, fx), randomBetween(areaMin.y, areaMax.y, fy),
                  randomBetween(areaMin.z, areaMax.z, fz)};
    } else {
        const uint32_t f1 = nextRandom();
        const uint32_t f2 = nextRandom();
        const Angle a = Angle(f1 / 2);
        const Fixed r = radius();
        // The distance is at least half the radius, so targets are not drawn close to the centre.
        const Fixed d = randomBetween(r / 2, r, f2);
        target = {areaMin.x + Fixed::fromRaw(int32_t(int64_t(d.raw()) * fixedSin(a) / 4096)), areaMin.y,
                  areaMin.z + Fixed::fromRaw(int32_t(int64_t(d.raw()) * fixedCos(a) / 4096))};
    }
    npc.target = target;
    npc.hasTarget = 1;
    walking = 1;
}

StringHash WanderBehaviour::getName() const { return StringHash{kName}; }
