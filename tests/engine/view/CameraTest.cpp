/*
 * Checks the camera's rotation and projection through the emulated GTE, the mapping of screen
 * directions to movement, and how ModelObject and bone transforms load the GTE relative to a
 * camera. SetUp prepares the GTE before each test. Most tests then read its registers directly to
 * see what a call left there.
 */
#include "DrawFixture.h"

#include <engine/view/Camera.h>
#include <engine/model/ModelObject.h>
#include <pc/gte/Gte.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// A quarter turn's half about Y: rows (c, 0, -s), (0, 4096, 0), (s, 0, c).
Camera turnedCamera() {
    Camera camera;
    // 2896 is 4096 · cos 45° rounded.
    camera.rotation = Matrix33{{2896, 0, -2896, 0, 4096, 0, 2896, 0, 2896}};
    return camera;
}

class CameraTest : public ::testing::Test {
protected:
    // Each test starts from the GTE state that setUpGte gives.
    void SetUp() override { setUpGte(); }
};

TEST_F(CameraTest, TheCameraPositionProjectsToTheScreenCentreAtDepthZero) {
    Camera camera;
    camera.position = psyqo::Vec3::fromRaw(1000, -200, 3000);
    camera.loadRotation();
    uint32_t out = 0;
    // The camera's own position is at view depth zero and lands at the screen centre, (160, 120).
    camera.project(camera.position, out);
    EXPECT_EQ(out, at(160, 120));
    EXPECT_EQ(gte.SZ[3], 0);
}

TEST_F(CameraTest, ProjectLeavesDepthAndCueOfThePoint) {
    Camera camera;
    camera.loadRotation();
    gte.DQA = -1387;
    gte.DQB = 0x012D2000;
    // The same point projected as a vertex under a zero translation.
    const Projection expected = project({300, -50, 3000});
    // 185 is about 160 + 300 · 250 / 3000, the centre plus x scaled by a distance of 250 over the
    // depth.
    EXPECT_NEAR(gpuprim::xOf(expected.xy), 185, 1);
    EXPECT_GT(expected.ir0, 0);
    uint32_t out = 0;
    camera.project(psyqo::Vec3::fromRaw(300, -50, 3000), out);
    EXPECT_EQ(out, expected.xy);
    // SZ[3] holds the point's depth and IR[0] its depth cue, both matching a plain vertex
    // projection.
    EXPECT_EQ(gte.SZ[3], 3000);
    EXPECT_EQ(gte.IR[0], expected.ir0);
}

TEST_F(CameraTest, MoveDirectionFollowsTheView) {
    Camera camera;  // row 2 is (0, 0, 4096)
    struct Case {
        int32_t sx, sy, x, z;
    };
    // With the default view, screen y of -1.0 maps to world z of +1.0, screen x of +1.0 maps to
    // world x of -1.0, and zero input gives zero.
    const Case cases[] = {{0, -4096, 0, 4096}, {4096, 0, -4096, 0}, {0, 0, 0, 0}, {0, 4096, 0, -4096}};
    for (const Case& c : cases) {
        const psyqo::Vec2 d = camera.getMoveDirection({Fixed::fromRaw(c.sx), Fixed::fromRaw(c.sy)});
        EXPECT_EQ(d.x.raw(), c.x) << c.sx << "," << c.sy;
        EXPECT_EQ(d.y.raw(), c.z) << c.sx << "," << c.sy;
    }
}

TEST_F(CameraTest, ObjectWithoutRotationTakesTheGtePathWithin0x7fff) {
    const Camera camera = turnedCamera();
    camera.loadRotation();
    ModelObject object;
    // Within 0x7fff on every axis, but the turned x axis reaches beyond 32767:
    // the GTE saturates it.
    object.position = psyqo::Vec3::fromRaw(0x7FFF, 0, 0x7FFF);
    // The turned z row (2896, 0, 2896) gives 2896 · 32767 · 2 / 4096 ≈ 46334, which the GTE
    // saturates to 32767. The x row (2896, 0, -2896) cancels to 0.
    const int32_t z = object.loadTransform(camera, false);
    EXPECT_EQ(gte.TR[0], 0);
    EXPECT_EQ(gte.TR[2], 32767);
    EXPECT_EQ(z, 32767);
    EXPECT_EQ(gte.VXY[0], (GteXy{0, 0}));
    EXPECT_EQ(gte.VZ[0], 0);
}

TEST_F(CameraTest, ObjectWithoutRotationBeyond0x7fffTakesTheIntegerPathUnclamped) {
    Camera camera;
    camera.loadRotation();
    ModelObject object;
    object.position = psyqo::Vec3::fromRaw(0, 0, 0x8000);
    // Past 0x7FFF the integer path writes the full value into TR without clamping.
    EXPECT_EQ(object.loadTransform(camera, false), 0x8000);
    EXPECT_EQ(gte.TR[2], 0x8000);
    object.position = psyqo::Vec3::fromRaw(0x8000, 0, 0x7FFF);
    const Camera turned = turnedCamera();
    turned.loadRotation();
    object.loadTransform(turned, false);
    // Each product is divided by 4096 on its own before the two are summed.
    EXPECT_EQ(gte.TR[2], (2896 * 0x8000) / 4096 + (2896 * 0x7FFF) / 4096);
}

TEST_F(CameraTest, ObjectWithRotationCombinesItWithTheCamera) {
    const Camera camera = turnedCamera();
    ModelObject object;
    Matrix33::fromAngles(object.rotation, 512, 0);  // a quarter turn
    object.position = psyqo::Vec3::fromRaw(100, 20, 300);
    object.loadTransform(camera, true);
    // RT must hold the object rotation combined with the camera's, within 1 for rounding. TR holds
    // the camera rotation applied to the object position.
    const Matrix33 expected = Matrix33::multiplied(object.rotation, camera.rotation);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(gte.RT[size_t(i)], expected.m[i], 1) << i;
    psyqo::Vec3 view;
    Matrix33::transform(camera.rotation, object.position, view);
    EXPECT_EQ(gte.TR[0], view.x.raw());
    EXPECT_EQ(gte.TR[1], view.y.raw());
    EXPECT_EQ(gte.TR[2], view.z.raw());
}

TEST_F(CameraTest, BoneTransformIsRelativeToTheCamera) {
    Camera camera;
    camera.position = psyqo::Vec3::fromRaw(10, 20, -70000);
    Transform bone;
    bone.rotation = Matrix33::identity();
    bone.position = psyqo::Vec3::fromRaw(110, 20, 0);
    loadBoneTransform(bone, camera);
    EXPECT_EQ(gte.RT, (GteMatrix{4096, 0, 0, 0, 4096, 0, 0, 0, 4096}));
    // With an identity bone, TR is the bone position minus the camera position: (110 - 10, 20 -
    // 20, 0 + 70000).
    EXPECT_EQ(gte.TR, (GteTranslation{100, 0, 70000}));
}

}  // namespace
