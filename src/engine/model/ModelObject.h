// The transform-and-bounds head shared by every placed object: static
// objects of the level and characters.
#pragma once

#include <engine/math/Collision.h>
#include <engine/math/FixedPoint.h>
#include <engine/math/Matrix33.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <cstdint>

struct Camera;
struct ModelInstance;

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

    // Loads RT and TR with the object's transform relative to the camera and
    // returns the camera-space depth of its origin. Without rotation RT must
    // already hold the camera rotation.
    int32_t loadTransform(const Camera& camera, bool hasRotation) const;

    // Culls the object, then draws every enabled part of `instance` (the
    // object's model) with the object's transform, as the fog state selects.
    void draw(const ModelInstance& instance, const Camera& camera) const;
};
