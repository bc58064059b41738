/*
 * Aims a character, on the ground plane, at a target fixed when the step starts, then polls the
 * character's own timed turn for its end.
 */
#include "RotateTowardsAction.h"

#include <engine/math/Trigonometry.h>

namespace {
// fixedAtan2 answers 65536 steps per turn.
constexpr int kToAngleSteps = 5;
}  // namespace

bool RotateTowardsAction::start() {
    CharacterObject* who = character.find();
    if (!who) return true;
    if (other) {
        const CharacterObject* target = other->find();
        if (!target) return true;
        point = target->position;
    }
    if (point) {
        const int32_t dx = point->x.raw() - who->position.x.raw();
        const int32_t dz = point->z.raw() - who->position.z.raw();
        // Wrapping to 16 bits and dropping five bits maps a turn onto 0..2047: -16384 becomes
        // 49152, then 1536.
        angle = int32_t(uint16_t(fixedAtan2(dx, dz)) >> kToAngleSteps);
    }
    if (angle == who->yaw) return true;
    who->rotateTowards(angle, speed);
    return false;
}

bool RotateTowardsAction::isFinished() const {
    const CharacterObject* who = character.find();
    return !who || who->turnDuration == Fixed{};
}
