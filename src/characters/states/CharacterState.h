// The base of every concrete state: a state names itself and, when entered,
// cross-fades to its clip. T supplies kName, kAnimation and kBlendStep.
#pragma once

#include "ICharacterState.h"

#include <characters/character/CharacterObject.h>

template <typename T>
class CharacterState : public ICharacterState {
public:
    void enter(CharacterObject& character) override {
        character.animator.setAnimationBlend(T::kAnimation, T::kBlendStep);
    }
    StringHash getName() const override { return T::kName; }
};
