// The sparkle ring around the posing player: six triangles on a circle that
// grows and turns, its colour by the turn and its blending by its size, and
// the measure of the player's height on screen that sizes it.
#pragma once

#include "SparkleRing.h"

#include <engine/math/Vector.h>

#include <cstdint>

struct Camera;

// The ring's colour by its angle wrapped into -1024..1024.
uint32_t sparkleRingColour(int32_t angle);

// Projects the middle of the ring's height above the position (storing the
// screen point in the ring) and chains the ring. Expects the camera rotation
// in the GTE and V0 zero.
void drawSparkleRing(SparkleRing& ring, const Camera& camera, const psyqo::Vec3& position);

// Starts the ring around a character: angle 0, the screen point of the
// middle of the previously measured height, the new height, a size of three
// quarters of the height's pixel span, time 0 of 0.75 s.
// The height measured for the ring around the posing player.
inline constexpr int32_t kSparkleRingHeight = 717;
void measureScreenHeight(SparkleRing& ring, const Camera& camera, const psyqo::Vec3& position, int32_t height);
