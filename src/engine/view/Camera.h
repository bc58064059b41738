// The render camera and the steps that put things in front of it through
// the GTE: projecting world points, the view-relative walking direction,
// and the billboards, particles and blob shadows drawn from its axes.
#pragma once

#include <engine/math/CameraTransform.h>
#include <engine/math/FixedPoint.h>
#include <engine/math/Matrix33.h>
#include <engine/model/ModelObject.h>
#include <engine/math/Trigonometry.h>
#include <engine/math/Vector.h>

#include <cstdint>

struct Camera {
    psyqo::Vec3 position;
    // The game's camera code builds `rotation` from these.
    Angle pitch = 0;
    Angle yaw = 0;
    // World to view; row 2 is the view direction.
    Matrix33 rotation = Matrix33::identity();

    // The pose cutscenes read and set: position, pitch and yaw.
    CameraTransform pose() const { return {position, {pitch, yaw}}; }
    void setPose(const CameraTransform& p) {
        position = p.position;
        pitch = p.rotation[0];
        yaw = p.rotation[1];
    }

    // RT = the camera rotation.
    void loadRotation() const;

    // Screen position of a world point (x low 16 bits, y high), each
    // coordinate limited by the GTE to [-1024, 1023]. Expects RT to hold the
    // camera rotation and V0 to be zero. The point's depth stays in SZ3 and
    // its depth-cue factor in IR0.
    void project(const psyqo::Vec3& point, uint32_t& out) const;

    // The unit ground direction (x, z) of a stick (x, y; y negative is
    // forward) relative to the view; a centred stick gives (0, 0).
    psyqo::Vec2 getMoveDirection(const psyqo::Vec2& stick) const;

    // One camera-facing textured quad, sorted into the current ordering
    // table; see BillboardDraw.cpp. Expect RT = camera rotation and V0 = 0.
    void drawBillboard(uint16_t tpage, uint16_t clut, const psyqo::Vec3& centre, Fixed width, Fixed height, uint8_t u0,
                       uint8_t v0, uint8_t u1, uint8_t v1, bool centred, uint32_t colour) const;
    void drawParticle(uint16_t tpage, uint16_t clut, const psyqo::Vec3& centre, Fixed width, Fixed height, uint8_t u0,
                      uint8_t v0, uint8_t u1, uint8_t v1, bool semiTransparent, uint32_t colour) const;

    // A blob shadow in the horizontal plane around a world position; depth
    // -1 derives the depth index from the centre's depth.
    void drawShadow(const psyqo::Vec3& centre, int32_t radius, int32_t depth) const;
};

// RT and TR for a transform given in world space, relative to the camera.
void loadBoneTransform(const Transform& transform, const Camera& camera);
