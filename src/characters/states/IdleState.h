// The character is standing.
#pragma once

#include "CharacterState.h"

// Entered from goToIdle when not seated, and from updateState when grounded without horizontal
// velocity.
class IdleState : public CharacterState<IdleState> {
public:
    static constexpr StringHash kName{"Idle"};
    static constexpr StringHash kAnimation{"Idle"};
    static constexpr int32_t kBlendStep = 410;
};
