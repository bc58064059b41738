#include "DrawFixture.h"

#include <engine/view/ObjectCulling.h>
#include <game/camera/CameraMatrix.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class CameraMatrixTest : public DrawFixture {};

Camera cameraAt(Angle pitch, Angle yaw, psyqo::Vec3 position) {
    Camera camera;
    camera.pitch = pitch;
    camera.yaw = yaw;
    camera.position = position;
    camera.rotation = cameraMatrix(pitch, yaw);
    return camera;
}

int32_t dot(const Matrix33& m, int a, int b) {
    return int32_t((int64_t(m.at(a, 0)) * m.at(b, 0) + int64_t(m.at(a, 1)) * m.at(b, 1) +
                    int64_t(m.at(a, 2)) * m.at(b, 2)) /
                   4096);
}

struct Angles {
    Angle pitch, yaw;
};
const Angles kAngles[] = {{0, 0}, {102, 0}, {0, 1024}, {-200, 300}, {338, -700}, {60, 1500}};

TEST_F(CameraMatrixTest, RowsAreAnOrthonormalBasisWithRowTwoTheViewDirection) {
    for (const Angles a : kAngles) {
        const Matrix33 m = cameraMatrix(a.pitch, a.yaw);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(dot(m, i, i), 4096, 12) << a.pitch << "/" << a.yaw << " row " << i;
            for (int j = i + 1; j < 3; ++j) EXPECT_NEAR(dot(m, i, j), 0, 12) << a.pitch << "/" << a.yaw;
        }
        const psyqo::Vec3 d = viewDirection(a.pitch, a.yaw);
        EXPECT_EQ(d, psyqo::Vec3::fromRaw(m.at(2, 0), m.at(2, 1), m.at(2, 2)));
    }
}

// Looking along the yaw, with world up shown up and world x shown to the left
// when looking along +z.
TEST_F(CameraMatrixTest, PointsAheadAboveAndBesideLandWhereTheViewShowsThem) {
    for (const Angles a : kAngles) {
        const Camera camera = cameraAt(a.pitch, a.yaw, psyqo::Vec3::fromRaw(5000, 800, -3000));
        const psyqo::Vec3 ahead = viewDirection(a.pitch, a.yaw);
        auto along = [&](int32_t k, const psyqo::Vec3& v) {
            return psyqo::Vec3::fromRaw(v.x.raw() * k / 4096, v.y.raw() * k / 4096, v.z.raw() * k / 4096);
        };
        const psyqo::Vec3 centre = camera.position + along(3000, ahead);
        const uint32_t c = projectWorld(camera, centre.x.raw(), centre.y.raw(), centre.z.raw());
        EXPECT_NEAR(gpuprim::xOf(c), 160, 1) << a.pitch << "/" << a.yaw;
        EXPECT_NEAR(gpuprim::yOf(c), 120, 1) << a.pitch << "/" << a.yaw;
        const psyqo::Vec3 up = centre + psyqo::Vec3::fromRaw(0, 400, 0);
        EXPECT_LT(gpuprim::yOf(projectWorld(camera, up.x.raw(), up.y.raw(), up.z.raw())), 110);
        // World +x turned by the yaw: to the left of the picture.
        const psyqo::Vec3 side = centre + psyqo::Vec3::fromRaw(fixedCos(a.yaw) / 10, 0, -fixedSin(a.yaw) / 10);
        EXPECT_LT(gpuprim::xOf(projectWorld(camera, side.x.raw(), side.y.raw(), side.z.raw())), 150)
            << a.pitch << "/" << a.yaw;
    }
}

TEST_F(CameraMatrixTest, ViewPlanesKeepTheirNegativeComponentMasks) {
    struct Case {
        Angles angles;
        uint8_t masks[4];
    };
    // Angles away from the table's quarter turns, where every component of
    // every normal has a clear sign: looking down to the right, up and back,
    // and nearly level to the left.
    const Case cases[] = {{{100, 200}, {3, 2, 0, 2}}, {{-150, 900}, {4, 5, 4, 6}}, {{40, -600}, {7, 3, 5, 7}}};
    for (const Case& c : cases) {
        const Camera camera = cameraAt(c.angles.pitch, c.angles.yaw, {});
        rebuildViewPlanes(camera);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(frustumPlanes[i].cornerCode, c.masks[i]) << c.angles.yaw << " plane " << i;
    }
}

// Planes run through the camera position: a small object ahead is kept, the
// same object behind or far off to a side is culled, wherever the camera is.
TEST_F(CameraMatrixTest, ViewPlanesCullWhatLiesOutsideTheViewCone) {
    for (const Angles a : kAngles) {
        const Camera camera = cameraAt(a.pitch, a.yaw, psyqo::Vec3::fromRaw(-7000, 1200, 9000));
        rebuildViewPlanes(camera);
        const psyqo::Vec3 d = viewDirection(a.pitch, a.yaw);
        auto objectAt = [&](int32_t forward, int32_t sideways) {
            ModelObject o;
            o.position = camera.position + psyqo::Vec3::fromRaw(
                                               (d.x.raw() * forward + fixedCos(a.yaw) * sideways) / 4096,
                                               d.y.raw() * forward / 4096,
                                               (d.z.raw() * forward - fixedSin(a.yaw) * sideways) / 4096);
            o.localBounds = Aabb{psyqo::Vec3::fromRaw(-50, -50, -50), psyqo::Vec3::fromRaw(50, 50, 50)};
            o.worldBounds = Aabb{o.position + o.localBounds.min, o.position + o.localBounds.max};
            o.boundsValid = true;
            return o;
        };
        EXPECT_FALSE(cullObject(objectAt(4000, 0), camera)) << a.pitch << "/" << a.yaw;
        EXPECT_TRUE(cullObject(objectAt(-4000, 0), camera)) << a.pitch << "/" << a.yaw;
        EXPECT_TRUE(cullObject(objectAt(1000, 8000), camera)) << a.pitch << "/" << a.yaw;
        EXPECT_FALSE(cullObject(objectAt(4000, 3000), camera)) << a.pitch << "/" << a.yaw;
    }
}

}  // namespace
