// What a character is doing, as far as its animation goes: standing, walking,
// rising, falling, seated or riding the chair. A state object is made on every
// switch and owned by the character (CharacterObject::switchState).
#pragma once

#include <engine/core/StringHash.h>
#include <engine/math/FixedPoint.h>

struct CharacterObject;

class ICharacterState {
public:
    virtual ~ICharacterState() = default;
    virtual void enter(CharacterObject& character) = 0;
    virtual void update(CharacterObject&, Fixed) {}
    virtual void exit(CharacterObject&) {}
    virtual StringHash getName() const = 0;
};
