// The blob shadow: a disc of sixteen subtractive triangles, dark at the rim
// and 0x505050 at the centre, lying in the horizontal plane of the transform
// the GTE holds. Camera::drawShadow places it at a world position.
#pragma once

#include <cstdint>

// A depth of kShadowDepthFromCentre derives each segment's depth index from
// the centre's depth; segments whose index falls outside 1..4095 are dropped.
inline constexpr int32_t kShadowDepthFromCentre = -1;

void drawShadowDisc(int32_t radius, int32_t depth);
