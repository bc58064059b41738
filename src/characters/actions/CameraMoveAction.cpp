/*
 * Moves the camera along a timed path: start records the camera's present pose as the origin, each
 * update advances the clock and sets the pose picked by lerpFraction's 4.12 fraction, and
 * interpolate blends the position linearly and the two rotation angles along their shorter
 * difference.
 */
#include "CameraMoveAction.h"
#include "LerpAction.h"

#include <engine/view/Camera.h>

namespace {

Angle intoHalfTurns(Angle a) {
    while (a > kHalfTurn) a -= kFullTurn;
    while (a < -kHalfTurn) a += kFullTurn;
    return a;
}

Fixed lerpFixed(Fixed from, Fixed to, Fixed t) {
    // The raw difference times t over 4096, in 64 bits: from raw 0 to raw 8192 at t 2048 gives raw
    // 4096.
    return Fixed::fromRaw(from.raw() + int32_t(int64_t(to.raw() - from.raw()) * t.raw() / 4096));
}
}  // namespace

bool CameraMoveAction::start() {
    elapsed = {};
    from = camera->pose();
    // The origin's yaw is wrapped into plus or minus kHalfTurn before it is blended.
    from.rotation[1] = intoHalfTurns(from.rotation[1]);
    // A move of no duration lands at once, with nothing to divide by.
    if (duration <= Fixed{}) {
        camera->setPose(to);
        return true;
    }
    return false;
}

void CameraMoveAction::update(Fixed dt) {
    elapsed += dt;
    camera->setPose(interpolate(from, to, lerpFraction(elapsed, duration)));
}

CameraTransform CameraMoveAction::interpolate(const CameraTransform& from, const CameraTransform& to, Fixed t) {
    CameraTransform pose;
    pose.position = {lerpFixed(from.position.x, to.position.x, t), lerpFixed(from.position.y, to.position.y, t),
                     lerpFixed(from.position.z, to.position.z, t)};
    // A t of 4096 gives 1024 here; at the two endpoints the poses are copied unchanged, and
    // between them the difference is wrapped the short way and scaled by a over kHalfTurn.
    const int32_t a = t.raw() >> 2;
    for (int i = 0; i < 2; ++i) {
        if (a == 0) {
            pose.rotation[i] = from.rotation[i];
        } else if (a == kHalfTurn) {
            pose.rotation[i] = to.rotation[i];
        } else {
            int32_t d = to.rotation[i] - from.rotation[i];
            if (d > kHalfTurn) d -= kFullTurn;
            if (d < -kHalfTurn) d += kFullTurn;
            pose.rotation[i] = from.rotation[i] + d * a / kHalfTurn;
        }
    }
    return pose;
}
