/*
 * Loads the camera and placed objects into the GTE: rotations into RT, view-space offsets into TR,
 * and world points projected to packed screen positions. Offsets within 16 bits per axis are
 * rotated by the GTE itself and others on the CPU; the GTE paths leave V0 at zero.
 */
#include "Camera.h"

#include "GteLoad.h"

#include <pc/gte/Gte.h>

#include <cstdlib>

namespace {
constexpr int64_t kShortLimit = 0x7FFF;

bool offsetFitsShort(const psyqo::Vec3& d) {
    return std::llabs(d.x.raw()) <= kShortLimit && std::llabs(d.y.raw()) <= kShortLimit &&
           std::llabs(d.z.raw()) <= kShortLimit;
}
}  // namespace

void Camera::loadRotation() const { gteLoadRotation(rotation); }

void Camera::project(const psyqo::Vec3& point, uint32_t& out) const {
    // Points farther than 32767 units on an axis wrap, as on the console.
    gteSetVertex(1, point - position);
    // TR takes the rotated offset, so projecting V0, zero by precondition, projects the point
    // itself; the result lands in SXY2.
    gteRotate(1);
    gteTranslationFromIr();
    gte.rtps();
    out = gteScreenXy(2);
}

psyqo::Vec2 Camera::getMoveDirection(const psyqo::Vec2& stick) const {
    // Row 2 with its y dropped, so a pitched view still gives a unit ground direction.
    const psyqo::Vec3 forward = psyqo::Vec3::fromRaw(rotation.m[6], 0, rotation.m[8]).normalized();
    const psyqo::Vec3 right = psyqo::Vec3{-forward.z, Fixed{}, forward.x}.normalized();
    const Fixed back = -stick.y;
    const psyqo::Vec3 d{forward.x * back + right.x * stick.x, Fixed{}, forward.z * back + right.z * stick.x};
    const psyqo::Vec3 n = d.normalized();
    return {n.x, n.z};
}

int32_t ModelObject::loadTransform(const Camera& camera, bool hasRotation) const {
    if (hasRotation) {
        camera.loadRotation();
        Matrix33 combined;
        Matrix33::multiply(rotation, combined);
        gteLoadRotation(combined);
    }
    const psyqo::Vec3 d = position - camera.position;
    // After a model rotation RT no longer holds the camera rotation, so only the unrotated case
    // may use the GTE rotate, and it expects RT to hold the camera rotation already.
    if (!hasRotation && offsetFitsShort(d)) {
        // Through the GTE, which saturates a rotated axis beyond 32767.
        gteSetVertex(0, d);
        gteRotate(0);
        gteTranslationFromIr();
        gteClearV0();
    } else {
        psyqo::Vec3 view;
        Matrix33::transform(camera.rotation, d, view);
        gteLoadTranslation(view.x.raw(), view.y.raw(), view.z.raw());
    }
    return gte.TR[2];
}

void loadBoneTransform(const Transform& transform, const Camera& camera) {
    camera.loadRotation();
    Matrix33 combined;
    Matrix33::multiply(transform.rotation, combined);
    gteLoadRotation(combined);
    psyqo::Vec3 view;
    Matrix33::transform(camera.rotation, transform.position - camera.position, view);
    gteLoadTranslation(view.x.raw(), view.y.raw(), view.z.raw());
}
