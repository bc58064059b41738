// What the frame draws behind the level: the flat fog colour of overlay
// fog, or the sky's gradient bands and the stars.
#pragma once

#include "SkyBand.h"

#include <engine/math/Vector.h>

#include <EASTL/vector.h>

#include <cstdint>

struct Camera;


// Overlay fog's background: the fog colour over the whole screen, drawn
// with the mask bit set so the fog faces do not cover it twice.
void drawFogBackground(uint32_t colour);

// The gradient: from the top of the screen in the top colour down to each
// band's row in the band's colour. A band's row is where its height shows
// 7 units ahead of the camera (along the view's yaw), kept within -40..360;
// the last band reaches at least the bottom of the screen. Expects the
// camera rotation in the GTE and V0 zero.
void drawSky(const Camera& camera, uint32_t topColour, SkyBand* bands, int32_t count);

// One dot per star, every fourth with a coloured cross around it, at fixed
// world positions. Expects the camera rotation in the GTE and V0 zero.
void drawStars(const Camera& camera, const eastl::vector<psyqo::Vec3>& stars);
