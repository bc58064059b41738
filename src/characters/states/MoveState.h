// The character walks, or runs: the walk clip plays faster while `running`,
// and comes back quickly when something else replaced it.
#pragma once

#include "CharacterState.h"

class MoveState : public CharacterState<MoveState> {
public:
    static constexpr StringHash kName{"Move"};
    static constexpr StringHash kAnimation{"Walk"};
    static constexpr int32_t kBlendStep = 410;
    static constexpr int32_t kRunSpeed = 6144;
    static constexpr int32_t kReturnStep = 2048;

    void update(CharacterObject& character, Fixed) override {
        character.animator.speed = character.running ? kRunSpeed : Animator::kNormalSpeed;
        character.animator.setAnimationBlend(kAnimation, kReturnStep);
    }
};
