// How the level scripts set an NPC wandering on its own: a pause range, a
// first pause drawn from the game's shared generator, and an area, either a
// circle around a point or a box. The NPC is updated from then on even while
// it stands still, and any behaviour it had goes.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/math/Vector.h>

struct CharacterObject;

struct WanderPauses {
    Fixed minWait;
    Fixed maxWait;
};

void wanderAround(CharacterObject& npc, const psyqo::Vec3& centre, Fixed radius, const WanderPauses& pauses);
void wanderInBox(CharacterObject& npc, const psyqo::Vec3& min, const psyqo::Vec3& max, const WanderPauses& pauses);
