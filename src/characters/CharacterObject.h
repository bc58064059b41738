// A character in the scene, the player or an NPC: placed like every object,
// drawn from its model part by part with each part hung from its joint's
// pose, with the spheres it collides and interacts with, and the behaviour
// that moves an NPC on its own.
#pragma once

#include "AIBehaviour.h"

#include <engine/math/Collision.h>
#include <engine/level/GridPartition.h>
#include <engine/model/ModelInstance.h>
#include <engine/model/ModelObject.h>
#include <engine/core/StringHash.h>
#include <engine/math/Vector.h>

#include <EASTL/unique_ptr.h>
#include <EASTL/vector.h>

#include <cstdint>

struct Camera;

// Grid cells covered by a character: columns x0..x1, rows z0..z1.
struct ColliderSpan {
    int16_t x0 = 0;
    int16_t z0 = 0;
    int16_t x1 = 0;
    int16_t z1 = 0;
};

struct CharacterObject : ModelObject {
    ModelInstance model;
    // One pose per joint, relative to the character, by joint index; the
    // animation code fills them before the frame is drawn.
    eastl::vector<Transform> poses;
    // Handed to every mesh draw of the character.
    uint8_t semiTransparent = 0;
    uint8_t cullMode = 0;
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

    // Draws every enabled part with its joint's pose, as the fog state
    // selects; in overlay fog a semi-transparent fog quad goes over what the
    // character drew. Characters without joints are drawn (and culled) as a
    // plain model object.
    void draw(const Camera& camera) const;

    // The cells of a grid partition of an object at `objectPosition` turned
    // by `objectYaw` that the collision sphere covers.
    ColliderSpan testColliderSpan(const GridPartition& partition, const psyqo::Vec3& objectPosition,
                                  Angle objectYaw) const;
};
