// A step that moves the camera from where it is to a target pose over a
// time, turning the short way round.
#pragma once

#include "Action.h"

#include <engine/math/CameraTransform.h>

struct Camera;

class CameraMoveAction : public Action {
public:
    CameraMoveAction(Camera& camera, const CameraTransform& to, Fixed duration)
        : camera(&camera), to(to), duration(duration) {}

    // A move of no duration lands on its target here and is done.
    bool start() override;
    void update(Fixed dt) override;
    bool isFinished() const override { return elapsed >= duration; }
    StringHash getName() const override { return "CameraMove"; }

    // The pose at fraction t (0..4096) of the way from `from` to `to`.
    static CameraTransform interpolate(const CameraTransform& from, const CameraTransform& to, Fixed t);

    // The game's camera, which outlives every list.
    Camera* camera;
    CameraTransform from;
    CameraTransform to;
    Fixed elapsed;
    Fixed duration;
};
