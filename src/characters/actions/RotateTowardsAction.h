// A step that turns a character toward another character or to a fixed
// angle, and waits until the timed turn has ended.
#pragma once

#include "Action.h"
#include "CharacterRef.h"

#include <engine/math/Vector.h>

#include <EASTL/optional.h>

class RotateTowardsAction : public Action {
public:
    // Toward a fixed angle (2048 per turn).
    RotateTowardsAction(CharacterRef character, int32_t angle, int32_t speed)
        : character(character), angle(angle), speed(speed) {}
    // Toward a point of the world, from where the character stands when the
    // step starts.
    RotateTowardsAction(CharacterRef character, const psyqo::Vec3& point, int32_t speed)
        : character(character), point(point), speed(speed) {}
    // Toward where the other character stands when the step starts.
    RotateTowardsAction(CharacterRef character, CharacterRef other, int32_t speed)
        : character(character), other(other), speed(speed) {}

    // Already facing that way (or gone): done.
    bool start() override;
    void update(Fixed) override {}
    bool isFinished() const override;
    StringHash getName() const override { return "RotateTowards"; }

    CharacterRef character;
    eastl::optional<CharacterRef> other;
    eastl::optional<psyqo::Vec3> point;
    int32_t angle = 0;
    // Handed to CharacterObject::rotateTowards.
    int32_t speed = 0;
};
