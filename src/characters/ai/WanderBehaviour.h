// An NPC that pauses, walks to a random point of a box or a circle, and
// pauses again.
#pragma once

#include "AIBehaviour.h"

#include <engine/math/Collision.h>
#include <engine/math/Vector.h>

#include <cstdint>

class WanderBehaviour : public AIBehaviour {
public:
    static constexpr uint32_t kName = 0xD9E924E6;

    // Targets are drawn in the box areaMin-areaMax; otherwise in the circle
    // around areaMin with radius areaMax.x.
    bool useBox = false;
    psyqo::Vec3 areaMin;
    psyqo::Vec3 areaMax;
    // Range of the pause between walks, and what is left of the current one.
    Fixed minWait;
    Fixed maxWait;
    Fixed waitTimer;
    // A target was given and has not been reached yet.
    uint8_t walking = 0;

    void update(CharacterObject& npc, Fixed dt) override;
    StringHash getName() const override;

    Aabb box() const { return {areaMin, areaMax}; }
    const psyqo::Vec3& centre() const { return areaMin; }
    Fixed radius() const { return areaMax.x; }
};
