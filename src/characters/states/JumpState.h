// The character is rising in the air.
#pragma once

#include "CharacterState.h"

class JumpState : public CharacterState<JumpState> {
public:
    static constexpr StringHash kName{"Jump"};
    static constexpr StringHash kAnimation{"Jump"};
    static constexpr int32_t kBlendStep = 205;
};
