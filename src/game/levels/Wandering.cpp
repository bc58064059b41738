/*
 * Builds a wander behaviour from an area and a pause range and installs it on an NPC. The circle
 * and box forms differ only in the useBox flag and in how the two vectors are read.
 */
#include "Wandering.h"

#include <characters/ai/WanderBehaviour.h>
#include <characters/character/CharacterObject.h>
#include <engine/core/Random.h>

namespace {

void giveWanderer(CharacterObject& npc, bool useBox, const psyqo::Vec3& min, const psyqo::Vec3& max,
                  const WanderPauses& pauses) {
    auto wander = eastl::make_unique<WanderBehaviour>();
    wander->useBox = useBox;
    wander->areaMin = min;
    wander->areaMax = max;
    wander->minWait = pauses.minWait;
    wander->maxWait = pauses.maxWait;
    // The first pause anywhere in the range, so that NPCs started together
    // do not all set off at once.
    const int32_t span = pauses.maxWait.raw() - pauses.minWait.raw();
    // The draw is scaled by 1/4096 over the span: with pauses 2048 to 20480 the span is 18432, and
    // a draw of 2048 gives 2048 + 9216 = 11264. The 64-bit product keeps span times draw from
    // overflowing.
    wander->waitTimer = Fixed::fromRaw(pauses.minWait.raw() + int32_t(int64_t(span) * nextRandom() / 4096));
    npc.onlyWhenMoving = 0;
    npc.behaviour = std::move(wander);
}

}  // namespace

void wanderAround(CharacterObject& npc, const psyqo::Vec3& centre, Fixed radius, const WanderPauses& pauses) {
    // In circle mode areaMin holds the centre and areaMax carries the radius in x, with y and z
    // zero.
    giveWanderer(npc, false, centre, psyqo::Vec3{radius, Fixed(), Fixed()}, pauses);
}

void wanderInBox(CharacterObject& npc, const psyqo::Vec3& min, const psyqo::Vec3& max, const WanderPauses& pauses) {
    giveWanderer(npc, true, min, max, pauses);
}
