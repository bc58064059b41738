// A character in the scene, the player or an NPC: placed like every object,
// drawn from its model part by part with each part hung from its joint's
// pose, with the spheres it collides and interacts with, and the behaviour
// that moves an NPC on its own.
#pragma once

#include "AIBehaviour.h"

#include <engine/core/StringHash.h>
#include <engine/level/GridPartition.h>
#include <engine/math/Collision.h>
#include <engine/math/Vector.h>
#include <engine/model/CharacterBody.h>

#include <EASTL/unique_ptr.h>

#include <cstdint>

// The model, joint poses, drawing bytes and `draw` come from the engine's
// CharacterBody.
struct CharacterObject : CharacterBody {
    // The character takes part in the frame.
    bool active = true;
    StringHash tag;
    // Where the character is walking to (world space).
    psyqo::Vec3 target;
    // World space: what movement collides with, and what the game tests
    // against interaction triggers.
    Sphere collisionSphere;
    Sphere interactionSphere;
    // Null when the character has none.
    eastl::unique_ptr<AIBehaviour> behaviour;

    // The cells of a grid partition of an object at `objectPosition` turned
    // by `objectYaw` that the collision sphere covers.
    ColliderSpan testColliderSpan(const GridPartition& partition, const psyqo::Vec3& objectPosition,
                                  Angle objectYaw) const;
};
