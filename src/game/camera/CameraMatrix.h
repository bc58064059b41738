// The render camera's rotation built from its pitch and yaw, the direction it
// looks along, and the four side planes culling tests objects against.
#pragma once

#include <engine/math/Matrix33.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

struct Camera;

// Rows: (-cos y, 0, sin y), (-sin p sin y, -cos p, -sin p cos y),
// (cos p sin y, -sin p, cos p cos y); products truncated toward zero. Row 2
// is the viewing direction, row 0 points to the left of the screen.
Matrix33 cameraMatrix(Angle pitch, Angle yaw);

// Row 2 of cameraMatrix(pitch, yaw).
psyqo::Vec3 viewDirection(Angle pitch, Angle yaw);

// Rebuilds frustumPlanes from the camera's rotation and position: normals
// row 2 + row 0, row 2 - row 0, row 2 - row 1, row 2 + row 1 (a 90 degree
// cone both ways, not normalised).
void rebuildViewPlanes(const Camera& camera);
