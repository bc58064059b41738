// A render camera built the way the game's camera update builds it from pitch
// and yaw (x to the left of the screen, world y up and screen y down, row 2
// the view direction), and the four side planes culling reads.
#pragma once

#include <engine/view/Camera.h>
#include <engine/view/ObjectCulling.h>

namespace testcamera {

inline Camera gameCamera(Angle pitch, Angle yaw, psyqo::Vec3 position = {}) {
    auto mul = [](int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 4096); };
    const int32_t cp = fixedCos(pitch), sp = fixedSin(pitch), cy = fixedCos(yaw), sy = fixedSin(yaw);
    Camera camera;
    camera.position = position;
    camera.pitch = pitch;
    camera.yaw = yaw;
    camera.rotation = Matrix33{{-cy, 0, sy, -mul(sp, sy), -cp, -mul(sp, cy), mul(cp, sy), -sp, mul(cp, cy)}};
    return camera;
}

// Normals row 2 + row 0, row 2 - row 0, row 2 - row 1, row 2 + row 1.
inline void setFrustumPlanes(const Camera& camera) {
    const Matrix33& m = camera.rotation;
    const psyqo::Vec3& position = camera.position;
    const int rows[4][2] = {{0, 1}, {0, -1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        const int row = rows[i][0];
        const int sign = rows[i][1];
        FrustumPlane& plane = frustumPlanes[i];
        plane.normal = psyqo::Vec3::fromRaw(m.at(2, 0) + sign * m.at(row, 0), m.at(2, 1) + sign * m.at(row, 1),
                                            m.at(2, 2) + sign * m.at(row, 2));
        const psyqo::Vec3& n = plane.normal;
        plane.distance = int32_t(int64_t(n.x.raw()) * position.x.raw() / 4096 +
                                 int64_t(n.y.raw()) * position.y.raw() / 4096 +
                                 int64_t(n.z.raw()) * position.z.raw() / 4096);
        plane.cornerCode = uint8_t((n.x.raw() < 0) | (n.y.raw() < 0) << 1 | (n.z.raw() < 0) << 2);
    }
}

}  // namespace testcamera
