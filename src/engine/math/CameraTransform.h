// A camera pose: where the eye is and its two angles.
#pragma once

#include "Trigonometry.h"
#include "Vector.h"

struct CameraTransform {
    psyqo::Vec3 position;
    // Pitch, then yaw.
    Angle rotation[2] = {0, 0};
};
