/*
 * Table-driven test of moveFreeCamera for one frame of input. Each row pairs a FreeCameraPad,
 * built from a default pad by a small setter lambda, with the camera's starting yaw and the
 * expected change in position, pitch and yaw. The test gives every row a fresh camera at (1000,
 * 500, -2000) with pitch 0 and a rotation built from those angles, so no row depends on another.
 * It then runs one kFrame step and compares the result against the row.
 */
#include <engine/view/Camera.h>
#include <game/camera/CameraMatrix.h>
#include <game/camera/FreeCamera.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

namespace {

// A fully deflected stick: raw 4096 is one whole in the same scale the camera rotation rows use.
constexpr Fixed kFull = Fixed::fromRaw(4096);

// dx, dy and dz are raw position changes; dPitch is the pitch after the frame, which equals the
// change because every row starts at pitch 0, while dYaw is measured against the row's starting
// yaw.
struct Row {
    const char* name;
    FreeCameraPad pad;
    Angle yaw;  // the camera's yaw before the frame
    int32_t dx, dy, dz;
    Angle dPitch, dYaw;
};

// Lets each row set only the pad fields it cares on, starting from a default FreeCameraPad;
// captureless lambdas convert to this function pointer.
FreeCameraPad pad(void (*set)(FreeCameraPad&)) {
    FreeCameraPad p;
    set(p);
    return p;
}

// One frame at the 68 step for each input, from a camera at (1000, 500,
// -2000): what moves and by how much.
const Row kRows[] = {
    {"nothing", {}, 0, 0, 0, 0, 0, 0},
    {"right stick turns", pad([](FreeCameraPad& p) { p.rightX = kFull; }), 0, 0, 0, 0, 0, -6},
    {"right stick tilts past half", pad([](FreeCameraPad& p) { p.rightY = kFull; }), 0, 0, 0, 0, -3, 0},
    {"right stick at half does not tilt", pad([](FreeCameraPad& p) { p.rightY = Fixed::fromRaw(2048); }), 0, 0, 0,
     0, 0, 0},
    {"L2 tilts up", pad([](FreeCameraPad& p) { p.l2 = true; }), 0, 0, 0, 0, 4, 0},
    {"R2 tilts down", pad([](FreeCameraPad& p) { p.r2 = true; }), 0, 0, 0, 0, -4, 0},
    {"L1 sinks", pad([](FreeCameraPad& p) { p.l1 = true; }), 0, 0, -15, 0, 0, 0},
    {"R1 rises", pad([](FreeCameraPad& p) { p.r1 = true; }), 0, 0, 15, 0, 0, 0},
    {"Square quadruples", pad([](FreeCameraPad& p) { p.square = p.r1 = true; }), 0, 0, 61, 0, 0, 0},
    {"Circle quarters", pad([](FreeCameraPad& p) { p.circle = p.r1 = true; }), 0, 0, 3, 0, 0, 0},
    {"Square and Circle cancel", pad([](FreeCameraPad& p) { p.square = p.circle = p.r1 = true; }), 0, 0, 15, 0, 0,
     0},
    {"left stick turns when walking", pad([](FreeCameraPad& p) { p.leftX = kFull; }), 0, 0, 0, 0, 0, -6},
    {"walks forward along +z", pad([](FreeCameraPad& p) { p.leftY = -kFull; }), 0, 0, 0, 61, 0, 0},
    {"walks forward along +x", pad([](FreeCameraPad& p) { p.leftY = -kFull; }), 512, 61, 0, 0, 0, 0},
    {"walks back", pad([](FreeCameraPad& p) { p.leftY = kFull; }), 0, 0, 0, -61, 0, 0},
    {"small forward push is ignored", pad([](FreeCameraPad& p) { p.leftY = Fixed::fromRaw(-2048); }), 0, 0, 0, 0, 0,
     0},
    {"Triangle holds the left stick", pad([](FreeCameraPad& p) { p.triangle = true, p.leftX = p.leftY = kFull; }), 0,
     0, 0, 0, 0, 0},
    {"flies right", pad([](FreeCameraPad& p) { p.cross = true, p.leftX = kFull; }), 0, -61, 0, 0, 0, 0},
    {"flies forward", pad([](FreeCameraPad& p) { p.cross = true, p.leftY = -kFull; }), 0, 0, 0, 61, 0, 0},
};

// The rotation is rebuilt from the row's yaw before the move, so it matches the angles the camera
// is given; z is compared with +2000 because the start is -2000.
TEST(FreeCameraTest, OneFrameForEachInput) {
    for (const Row& row : kRows) {
        Camera camera;
        camera.position = psyqo::Vec3::fromRaw(1000, 500, -2000);
        camera.yaw = row.yaw;
        camera.pitch = 0;
        camera.rotation = cameraMatrix(camera.pitch, camera.yaw);
        moveFreeCamera(camera, row.pad, kFrame);
        EXPECT_EQ(camera.position.x.raw() - 1000, row.dx) << row.name;
        EXPECT_EQ(camera.position.y.raw() - 500, row.dy) << row.name;
        EXPECT_EQ(camera.position.z.raw() + 2000, row.dz) << row.name;
        EXPECT_EQ(camera.pitch, row.dPitch) << row.name;
        EXPECT_EQ(camera.yaw - row.yaw, row.dYaw) << row.name;
    }
}

}  // namespace
