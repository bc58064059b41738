// A camera pose to come back to: where the camera stood and how it looked.
#pragma once

#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

struct CameraPose {
    psyqo::Vec3 position;
    Angle pitch = 0;
    Angle yaw = 0;
};
