// The glow drawn around a level light near the camera: a fan of sixteen
// additive triangles, bright at the light and black at the rim, sized by the
// light's halo size and its distance.
#pragma once

#include <cstdint>

struct Camera;
struct Light;

// Nothing for a light farther than sqrt(8) units or behind the camera.
// Leaves the GTE's translation at the light.
void drawLightHalo(const Light& light, const Camera& camera);

// The halo's pixel radius for a halo size n (whole units) and the light's
// depth slot d.
int32_t haloRadius(int32_t n, int32_t d);
