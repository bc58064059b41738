// What an NPC does on its own, frame by frame. The NPC owns its behaviour.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/core/StringHash.h>

struct CharacterObject;

class AIBehaviour {
public:
    virtual ~AIBehaviour() = default;
    // One frame of the behaviour for its NPC.
    virtual void update(CharacterObject& npc, Fixed dt) = 0;
    virtual StringHash getName() const = 0;
};
