// Which state a character is put in: stopped by a cutscene or script, or
// chosen every frame from its velocity and ground contact.
#include "ChairIdleState.h"
#include "FallState.h"
#include "IdleState.h"
#include "JumpState.h"
#include "MoveState.h"

#include <characters/character/CharacterObject.h>

namespace {
// Sinking turns into falling only after the first whole 60 Hz frame in the
// air, so a step down does not flash the fall clip.
constexpr int32_t kFallAfter = 41;
}  // namespace

void CharacterObject::goToIdle() {
    running = 0;
    moveInput = {};
    velocity = {};
    turnDuration = Fixed();
    if (hasTarget) {
        hasTarget = 0;
        switchState<IdleState>();
    }
    if (seated)
        switchState<ChairIdleState>();
    else
        switchState<IdleState>();
}

void CharacterObject::updateState() {
    if (grounded) {
        if (velocity.x.raw() != 0 || velocity.z.raw() != 0)
            switchState<MoveState>();
        else
            switchState<IdleState>();
        return;
    }
    if (velocity.y.raw() > 0)
        switchState<JumpState>();
    else if (velocity.y.raw() < 0 && airTime.raw() > kFallAfter)
        switchState<FallState>();
}
