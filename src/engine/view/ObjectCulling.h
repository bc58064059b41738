// Whether a placed object can be skipped before any of it is drawn: too far
// from the camera on an axis, beyond its view distance, or wholly behind one
// of the four side planes of the view.
#pragma once

#include <engine/math/Vector.h>

#include <cstdint>

struct Camera;
struct ModelObject;

// A side plane of the view through the camera position.
struct FrustumPlane {
    // Points into the view (4.12).
    psyqo::Vec3 normal;
    // normal . camera position / 4096.
    int32_t distance = 0;
    // Bit 0: normal x < 0; bit 1: normal y < 0; bit 2: normal z < 0.
    uint8_t cornerCode = 0;
};

// Rewritten by the game's camera update every frame; zero at start.
extern FrustumPlane frustumPlanes[4];

// True: do not draw. The plane test runs only for objects with valid world
// bounds within 0x1FFFF of the origin on every axis.
bool cullObject(const ModelObject& object, const Camera& camera);
