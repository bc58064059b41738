#include "DrawFixture.h"

#include <engine/level/BlockMesh.h>
#include <engine/level/StaticObject.h>
#include <game/camera/CameraMatrix.h>
#include <game/render/BlockFaces.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class BlockFacesTest : public DrawFixture {
protected:
    Camera looking(Angle pitch, Angle yaw) {
        Camera camera;
        camera.pitch = pitch;
        camera.yaw = yaw;
        camera.rotation = cameraMatrix(pitch, yaw);
        camera.loadRotation();
        return camera;
    }
    StaticObject blockObject(psyqo::Vec3 position) {
        StaticObject o;
        o.position = position;
        o.flags = StaticObject::kBlockObject;
        return o;
    }
    static BlockFace face(int16_t x, int16_t y, int16_t z, uint8_t type, uint32_t colour = 0x204060) {
        BlockFace f;
        f.x = x;
        f.y = y;
        f.z = z;
        f.r = gpuprim::red(colour);
        f.g = gpuprim::green(colour);
        f.b = gpuprim::blue(colour);
        f.faceType = type;
        return f;
    }
};

// Of the two faces of a wall, the one turned away is dropped, and what it
// took from the arena is given back at once.
TEST_F(BlockFacesTest, OnlyTheFaceTurnedToTheCameraIsDrawnAndRejectsLeaveNoPacket) {
    const Camera camera = looking(0, 0);
    const StaticObject object = blockObject(psyqo::Vec3::fromRaw(0, 0, 2000));
    // A wall across the view (z faces) and one to the right of it (x faces).
    const BlockMesh meshes[2] = {{{face(-256, -256, 0, 4), face(-256, -256, 0, 5)}},
                                 {{face(300, -256, -256, 2), face(300, -256, -256, 3)}}};
    for (const BlockMesh& mesh : meshes) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        drawBlockObject(object, mesh, camera);
        const std::vector<SeenPacket> seen = sorted();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code(), 0x38);
        EXPECT_EQ(arenaUsed(), sizeof(gpuprim::Packet<gpuprim::GouraudQuad>)) << "the dropped face took nothing";
        for (int v = 0; v < 4; ++v) EXPECT_EQ(seen[0].words[2 * v] & 0xFFFFFF, 0x204060u) << "fog off: face colour";
    }
}

TEST_F(BlockFacesTest, TopFacesSortEightySlotsFartherAndNothingPastTheTable) {
    const Camera camera = looking(256, 0);  // looking down at 45 degrees
    const Matrix33& m = camera.rotation;
    auto otzOf = [&](const StaticObject& o, const BlockFace& f) {
        int64_t sum = 0;
        for (int i = 0; i < 4; ++i) {
            const ShortVector c = f.getCorner(i);
            const int64_t x = o.position.x.raw() + c.x, y = o.position.y.raw() + c.y, z = o.position.z.raw() + c.z;
            sum += (m.at(2, 0) * x + m.at(2, 1) * y + m.at(2, 2) * z) / 4096;
        }
        return int32_t(sum / 16);
    };
    for (int32_t distance : {3000, 11500}) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        farPlane = 0x8000;
        farPlaneSquared = 0x40000;
        const StaticObject object = blockObject(psyqo::Vec3::fromRaw(0, -distance, distance));
        BlockMesh mesh;
        mesh.faces = {face(-256, 0, -256, 0)};
        const int32_t slot = otzOf(object, mesh.faces[0]) + 80;
        drawBlockObject(object, mesh, camera);
        const std::vector<SeenPacket> seen = sorted();
        if (distance > 10000) {
            ASSERT_GT(slot, 4095) << "the case of a top face just past the table";
            EXPECT_TRUE(seen.empty()) << distance << ": slot " << slot;
            EXPECT_EQ(arenaUsed(), 0u);
        } else {
            ASSERT_EQ(seen.size(), 1u) << distance;
            EXPECT_NEAR(seen[0].depth, slot, 1) << distance;
        }
    }
}

TEST_F(BlockFacesTest, InFogEachCornerIsDepthCuedOnItsOwn) {
    const Camera camera = looking(256, 0);
    fogEnabled = true;
    gte.DQA = -1387;
    gte.DQB = 0x012D2000;
    const StaticObject object = blockObject(psyqo::Vec3::fromRaw(0, -2000, 2000));
    BlockMesh mesh;
    mesh.faces = {face(-256, 0, -256, 0, 0x80C0F0)};
    drawBlockObject(object, mesh, camera);
    const std::vector<SeenPacket> seen = sorted();
    ASSERT_EQ(seen.size(), 1u);
    // The far edge (corners 0 and 1, at z + 512) is darker than the near one.
    const uint32_t far = seen[0].words[0] & 0xFFFFFF, near = seen[0].words[4] & 0xFFFFFF;
    EXPECT_LT(gpuprim::blue(far), gpuprim::blue(near));
    EXPECT_LT(gpuprim::blue(near), 0xF0);
}

// An object up to 0xC000 away no longer fits the GTE's 16-bit input: its
// offset is turned in 32-bit maths, so its near faces are still drawn where
// they are instead of wrapping to behind the camera.
TEST_F(BlockFacesTest, ObjectsFartherThanSixteenBitsStillPlaceTheirFaces) {
    const Camera camera = looking(0, 512);  // along +x
    farPlane = 0xC000;
    farPlaneSquared = 0x240000;
    const StaticObject object = blockObject(psyqo::Vec3::fromRaw(0x9000, 0, 0));
    BlockMesh mesh;
    mesh.faces = {face(-32768, -256, -256, 2), face(-32768, -256, -256, 3)};
    drawBlockObject(object, mesh, camera);
    const std::vector<SeenPacket> seen = sorted();
    ASSERT_EQ(seen.size(), 1u);
    // 0x9000 - 0x8000 = 4096 ahead: a 512 square about 31 pixels wide.
    int32_t left = 1000, right = -1000;
    for (int v = 0; v < 4; ++v) {
        left = std::min<int32_t>(left, gpuprim::xOf(seen[0].words[2 * v + 1]));
        right = std::max<int32_t>(right, gpuprim::xOf(seen[0].words[2 * v + 1]));
    }
    EXPECT_NEAR(right - left, 31, 1);
    const StaticObject tooFar = blockObject(psyqo::Vec3::fromRaw(0xC001, 0, 0));
    drawBlockObject(tooFar, mesh, camera);
    EXPECT_EQ(sorted().size(), 1u);
}

}  // namespace
