// The drawn side of a character (the player or an NPC): its model, the pose
// of each joint and the two bytes every mesh draw of it is handed. What a
// character does and collides with sits on top of this, a layer up.
#pragma once

#include "ModelInstance.h"
#include "ModelObject.h"

#include <EASTL/vector.h>

#include <cstdint>

struct Camera;

struct CharacterBody : ModelObject {
    ModelInstance model;
    // One pose per joint, relative to the character, by joint index; the
    // animation code fills them before the frame is drawn.
    eastl::vector<Transform> poses;
    // Handed to every mesh draw of the character.
    uint8_t semiTransparent = 0;
    uint8_t cullMode = 0;

    // Draws every enabled part with its joint's pose, as the fog state
    // selects; in overlay fog a semi-transparent fog quad goes over what the
    // character drew. Characters without joints are drawn (and culled) as a
    // plain model object.
    void draw(const Camera& camera) const;
};
