// The character is seated on the chair.
#pragma once

#include "CharacterState.h"

class ChairIdleState : public CharacterState<ChairIdleState> {
public:
    static constexpr StringHash kName{"ChairIdle"};
    static constexpr StringHash kAnimation{"SitChair"};
    static constexpr int32_t kBlendStep = 410;
};
