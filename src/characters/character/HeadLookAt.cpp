// The head turns toward a point within limits that depend on who looks and
// how: the player glances at what is near and in front, NPCs look at the
// player nearly all around, and a fixed point is looked at with wide limits.
#include "CharacterObject.h"

#include <characters/movement/Approach.h>

#include <algorithm>

namespace {
constexpr uint32_t kRunClip = hashName("Run");
constexpr uint32_t kPlayerTag = hashName("Player");

// Facing limits: the dot product of the direction to the point with the
// forward vector must exceed these.
constexpr int32_t kFixedFacing = 1638;
constexpr int32_t kPlayerFacing = 3277;
constexpr int32_t kOtherFacing = -1229;
// Squared distances within which the point is looked at.
constexpr int32_t kPlayerReach = 246;
constexpr int32_t kOtherReach = 410;
// Short characters look lower.
constexpr int32_t kShortEyes = 410;
constexpr int32_t kShortDrop = 2048;

constexpr Angle kMaxTiltDown = 51;
constexpr Angle kMaxTiltUpFixed = 246;
constexpr Angle kMaxTiltUp = 123;
constexpr Angle kMaxTurn = 225;
constexpr Angle kMaxTurnLookingUp = 123;
constexpr Angle kLookingUpFrom = 82;
constexpr int32_t kMinStep = 10;

int32_t truncProduct(int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 4096); }
int32_t squareOver4096(int32_t a) { return int32_t(std::min<int64_t>(int64_t(a) * a >> 12, INT32_MAX)); }
}  // namespace

void CharacterObject::updateHeadLookAt(const psyqo::Vec3& point, Fixed dt) {
    if (model.joints.empty()) return;
    if (animator.current && animator.current->name.hash == kRunClip) {
        lookAtActive = 0;
        return;
    }
    // The look-at works in the character's yaw frame only. A pitched character
    // keeps the head its animation gives it instead of looking along a wrong
    // frame (or stopping the program).
    if (pitch != 0) {
        lookAtActive = 0;
        return;
    }
    lookAtActive = 1;

    const int32_t dx = (point.x - position.x).raw();
    const int32_t dy = (point.y - position.y).raw();
    const int32_t dz = (point.z - position.z).raw();
    int32_t lx = dx, lz = dz;
    if (yaw != 0) {
        const int32_t c = fixedCos(yaw), s = fixedSin(yaw);
        lx = truncProduct(dx, c) - truncProduct(dz, s);
        lz = truncProduct(dx, s) + truncProduct(dz, c);
    }

    const bool isPlayer = tag.hash == kPlayerTag;
    int32_t vy = dy - lookAtHeight.raw();
    if (!isPlayer && lookAtHeight.raw() < kShortEyes) vy -= kShortDrop;
    const int32_t facing = lookAtFixed ? kFixedFacing : (isPlayer ? kPlayerFacing : kOtherFacing);

    const int64_t flat = int64_t(squareOver4096(dx)) + squareOver4096(dz);
    if (flat <= 3) return;

    psyqo::Vec3 n = psyqo::Vec3::fromRaw(dx, 0, dz);
    n.normalize();
    const psyqo::Vec3 forward = getForwardVector();
    const int32_t dot = truncProduct(n.x.raw(), forward.x.raw()) + truncProduct(n.z.raw(), forward.z.raw());
    const int32_t reach = isPlayer ? kPlayerReach : kOtherReach;
    const bool looking = lookAtFixed || (distanceSquared(position, point).raw() < reach && dot > facing);

    int32_t tiltTarget = 0, turnTarget = 0;
    if (looking) {
        Angle a = (fixedAtan2(lx, lz) >> 5) & 2047;
        if (a > 1024) a -= 2048;
        const Angle e = (fixedAtan2(vy, lz) >> 5) & 2047;
        if (e > 1024)
            tiltTarget = std::min(2048 - e, kMaxTiltDown);
        else
            tiltTarget = std::max(-e, lookAtFixed ? -kMaxTiltUpFixed : -kMaxTiltUp);
        turnTarget = a;
        if (!lookAtFixed) {
            const Angle limit = e >= kLookingUpFrom && e <= 1024 ? kMaxTurnLookingUp : kMaxTurn;
            turnTarget = std::clamp(a, -limit, limit);
        }
    }

    const int32_t r = dt.raw() >> 2;
    approachValue10(headPitch, tiltTarget, r * 512 / 1024, kMinStep);
    approachValue10(headYaw, turnTarget, r * (slowHeadTurn ? 307 : 614) / 1024, kMinStep);
    lookAtRotation = Quaternion::fromAngles(headPitch, headYaw);
}
