// goTo movement: a target becomes a horizontal velocity toward it and a turn
// to face the way the character goes.
#include <characters/character/CharacterObject.h>
#include <characters/states/IdleState.h>

#include <algorithm>
#include <cstdlib>

namespace {
// Speeds up to this arrive within a small box, faster ones within a large one.
constexpr int32_t kWalkingSpeeds = 2048;
constexpr int32_t kWalkArrival = 40;
constexpr int32_t kRunArrival = 204;
// Below this squared distance the direction is taken at ten times the scale.
constexpr int64_t kNear = 409;
constexpr int32_t kRunTurnSpeed = 12288;
constexpr int32_t kWalkTurnSpeed = 9011;

// Ten times (to - from), each scaled alone in 64 bits so that far positions
// do not wrap.
int32_t tenTimesApart(Fixed to, Fixed from) {
    return int32_t(int64_t(to.raw()) * 40960 / 4096 - int64_t(from.raw()) * 40960 / 4096);
}
}  // namespace

void CharacterObject::updateGoTo() {
    if (hasTarget) {
        const int32_t s = (running ? runSpeed : walkSpeed).raw();
        const int32_t dx = (target.x - position.x).raw();
        const int32_t dz = (target.z - position.z).raw();
        const int64_t q = (int64_t(dx) * dx >> 12) + (int64_t(dz) * dz >> 12);
        const int32_t box = s <= kWalkingSpeeds ? kWalkArrival : kRunArrival;
        if (std::abs(int64_t(dx)) <= box && std::abs(int64_t(dz)) <= box) {
            moveInput = {};
        } else {
            psyqo::Vec3 direction = psyqo::Vec3::fromRaw(dx, 0, dz);
            if (q <= kNear)
                direction = psyqo::Vec3::fromRaw(tenTimesApart(target.x, position.x), 0,
                                                 tenTimesApart(target.z, position.z));
            direction = direction.normalized();
            auto scaled = [s](Fixed c) {
                return Fixed::fromRaw(int32_t(std::clamp<int64_t>(int64_t(c.raw()) * s / 4096, -s, s)));
            };
            moveInput = {scaled(direction.x), Fixed(), scaled(direction.z)};
        }
        if (moveInput.x.raw() == 0 && moveInput.z.raw() == 0) {
            // A wanderer stops where it is; anyone else lands on the target.
            if (!behaviour) position = target;
            hasTarget = 0;
            velocity.x = Fixed();
            velocity.z = Fixed();
            moveInput = {};
            switchState<IdleState>();
        }
    }
    velocity.x = moveInput.x;
    velocity.z = moveInput.z;
    if (velocity.x.raw() == 0 && velocity.z.raw() == 0) return;
    const Angle heading = (fixedAtan2(velocity.x.raw(), velocity.z.raw()) >> 5) & 2047;
    rotateTowards(heading, running ? kRunTurnSpeed : kWalkTurnSpeed);
}
