// The character is riding the chair.
#pragma once

#include "CharacterState.h"

class ChairMoveState : public CharacterState<ChairMoveState> {
public:
    static constexpr StringHash kName{"ChairMove"};
    static constexpr StringHash kAnimation{"WalkChair"};
    static constexpr int32_t kBlendStep = 2048;
};
