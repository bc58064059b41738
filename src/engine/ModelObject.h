// The transform-and-bounds head shared by every placed object: static
// objects of the level and characters.
#pragma once

#include "Collision.h"
#include "FixedPoint.h"
#include "Matrix33.h"
#include "Trigonometry.h"
#include "Vector.h"

#include <cstdint>

// The pose of an object or of one joint.
struct Transform {
    Matrix33 rotation;
    int32_t spare = 0;
    psyqo::Vec3 position;
    uint8_t valid = 1;
};

struct ModelObject : Transform {
    // View distance for culling; 0 uses the far plane.
    Fixed cullDistance;
    // The angles `rotation` is built from; both 0 means no rotation.
    Angle pitch = 0;
    Angle yaw = 0;
    // Relative to `position`, before rotation.
    Aabb localBounds;
    Aabb worldBounds;
    // Culling tests `worldBounds` when set.
    bool boundsValid = false;

    // The box around the eight corners of `localBounds` turned by `rotation`
    // and moved to `position`. Leaves rotation and position in the GTE.
    void updateWorldBounds();
};
