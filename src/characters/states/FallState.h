// The character is falling.
#pragma once

#include "CharacterState.h"

// Chosen by updateState only when airborne, sinking, and airTime is past kFallAfter.
class FallState : public CharacterState<FallState> {
public:
    static constexpr StringHash kName{"Fall"};
    static constexpr StringHash kAnimation{"Fall"};
    static constexpr int32_t kBlendStep = 328;
};
