// What an NPC does on its own, frame by frame. The NPC owns its behaviour.
#pragma once

#include <engine/FixedPoint.h>
#include <engine/StringHash.h>

struct CharacterObject;

class AIBehaviour {
public:
    virtual ~AIBehaviour() = default;
    // One frame of the behaviour for its NPC.
    virtual void update(CharacterObject& npc, Fixed dt) = 0;
    virtual StringHash getName() const = 0;
};
