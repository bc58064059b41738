/*
 * Builds the camera rotation from pitch and yaw in 4096-based fixed point and derives the four
 * side culling planes from it. rebuildViewPlanes reads the camera's rotation and position, so it
 * must run after both are set.
 */
#include "CameraMatrix.h"

#include <engine/view/Camera.h>
#include <engine/view/ObjectCulling.h>

namespace {
// The 64-bit product keeps large raw values from overflowing before the division, which truncates
// toward zero; for example, 2048 x 2048 / 4096 = 1024 (0.5 x 0.5 = 0.25).
int32_t product(int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 4096); }
int32_t dotTerm(int32_t a, int32_t b) { return int32_t(int64_t(a) * b / 4096); }
}  // namespace

Matrix33 cameraMatrix(Angle pitch, Angle yaw) {
    const int32_t cp = fixedCos(pitch), sp = fixedSin(pitch);
    const int32_t cy = fixedCos(yaw), sy = fixedSin(yaw);
    return Matrix33{{-cy, 0, sy,                                        //
                     -product(sp, sy), -cp, -product(sp, cy),          //
                     product(cp, sy), -sp, product(cp, cy)}};
}

psyqo::Vec3 viewDirection(Angle pitch, Angle yaw) {
    const int32_t cp = fixedCos(pitch), sp = fixedSin(pitch);
    return psyqo::Vec3::fromRaw(product(cp, fixedSin(yaw)), -sp, product(cp, fixedCos(yaw)));
}

void rebuildViewPlanes(const Camera& camera) {
    struct PlaneRows {
        int row;
        int sign;
    };
    // Each entry gives the row added to row 2 and its sign.
    static constexpr PlaneRows kPlanes[4] = {{0, 1}, {0, -1}, {1, -1}, {1, 1}};
    const Matrix33& m = camera.rotation;
    const psyqo::Vec3& p = camera.position;
    for (int i = 0; i < 4; ++i) {
        const PlaneRows rows = kPlanes[i];
        int32_t n[3];
        for (int c = 0; c < 3; ++c) n[c] = m.at(2, c) + rows.sign * m.at(rows.row, c);
        FrustumPlane& plane = frustumPlanes[i];
        plane.normal = psyqo::Vec3::fromRaw(n[0], n[1], n[2]);
        // The distance is the plane normal's dot product with the camera position, in the same
        // fixed point.
        plane.distance = dotTerm(n[0], p.x.raw()) + dotTerm(n[1], p.y.raw()) + dotTerm(n[2], p.z.raw());
        // One bit is set per negative normal component: bit 0 for x, bit 1 for y, bit 2 for z. For
        // example, a normal of (-5, 3, -1) gives 1 + 4 = 5.
        plane.cornerCode = uint8_t((n[0] < 0) | (n[1] < 0) << 1 | (n[2] < 0) << 2);
    }
}
