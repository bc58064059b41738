/*
 * Decides whether to skip a placed object, in order: an axis offset from the camera above 0xFFFF,
 * a squared distance past the object's own cull distance or the far plane, then a world box wholly
 * behind any of the four frustum planes. The first test that fails culls.
 */
#include "ObjectCulling.h"

#include "Camera.h"
#include "Fog.h"
#include <engine/model/ModelObject.h>

#include <cstdlib>

FrustumPlane frustumPlanes[4];

namespace {
constexpr int64_t kPlaneTestRange = 0x1FFFF;
constexpr int64_t kAxisLimit = 0xFFFF;

bool within(const psyqo::Vec3& p, int64_t limit) {
    return std::llabs(int64_t(p.x.raw())) <= limit && std::llabs(int64_t(p.y.raw())) <= limit &&
           std::llabs(int64_t(p.z.raw())) <= limit;
}

// n . p with every product scaled down on its own and the sum wrapped to 32 bits.
int32_t wrappedPlaneDot(const psyqo::Vec3& n, int32_t x, int32_t y, int32_t z) {
    // Each term truncates on its own and the sum is cut to 32 bits, so a large box wraps rather
    // than saturates.
    const int64_t sum = int64_t(n.x.raw()) * x / 4096 + int64_t(n.y.raw()) * y / 4096 + int64_t(n.z.raw()) * z / 4096;
    return int32_t(uint32_t(uint64_t(sum)));
}

bool outsidePlane(const FrustumPlane& plane, const Aabb& box) {
    const psyqo::Vec3& lo = box.min;
    const psyqo::Vec3& hi = box.max;
    const uint8_t code = plane.cornerCode;
    // Corner A takes the maximum on the axes whose bit is set, B the others.
    const int32_t ax = (code & 1 ? hi : lo).x.raw(), bx = (code & 1 ? lo : hi).x.raw();
    const int32_t ay = (code & 2 ? hi : lo).y.raw(), by = (code & 2 ? lo : hi).y.raw();
    const int32_t az = (code & 4 ? hi : lo).z.raw(), bz = (code & 4 ? lo : hi).z.raw();
    const int32_t a = wrappedPlaneDot(plane.normal, ax, ay, az);
    const int32_t b = wrappedPlaneDot(plane.normal, bx, by, bz);
    // With cornerCode matching the normal's signs, B is the corner farthest along the normal; the
    // box is outside only when even the larger dot falls short of the plane distance.
    return (a > b ? a : b) < plane.distance;
}
}  // namespace

bool cullObject(const ModelObject& object, const Camera& camera) {
    const bool planeTest = object.boundsValid && within(object.position, kPlaneTestRange);
    const psyqo::Vec3& p = object.position;
    const psyqo::Vec3& c = camera.position;
    // Checked before the squared distance, so d2 is only computed for offsets of at most 0xFFFF
    // per axis.
    if (std::llabs(int64_t(p.x.raw()) - c.x.raw()) > kAxisLimit ||
        std::llabs(int64_t(p.y.raw()) - c.y.raw()) > kAxisLimit ||
        std::llabs(int64_t(p.z.raw()) - c.z.raw()) > kAxisLimit)
        return true;
    const int64_t d2 = distanceSquared(object.position, camera.position).raw();
    const int64_t cull = object.cullDistance.raw();
    // Example: cullDistance 8192 gives 8192 * 8192 / 4096 = 16384, the same scale as
    // farPlaneSquared; zero falls back to the far plane.
    const int64_t limit = cull == 0 ? farPlaneSquared : cull * cull / 4096;
    if (d2 > limit) return true;
    if (planeTest)
        for (const FrustumPlane& plane : frustumPlanes)
            if (outsidePlane(plane, object.worldBounds)) return true;
    return false;
}
