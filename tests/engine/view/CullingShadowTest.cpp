/*
 * Checks object culling by axis distance, by the far plane or an object's own cull distance, and
 * by frustum side planes. It also checks that blob shadows go into the current frame's table and
 * arena as groups of packets. Tests set the global farPlaneSquared and frustumPlanes. Shadow tests
 * swap in a fresh FramePackets before drawing so that sorted() returns only the packets of that
 * call.
 */
#include "DrawFixture.h"

#include <engine/draw/BlobShadow.h>
#include <engine/view/Camera.h>
#include <engine/model/ModelObject.h>
#include <engine/view/ObjectCulling.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

ModelObject objectAt(int32_t x, int32_t y, int32_t z) {
    ModelObject o;
    o.position = psyqo::Vec3::fromRaw(x, y, z);
    return o;
}

class CullObjectTest : public DrawFixture {};

TEST_F(CullObjectTest, AxisDistanceBeyond0xFFFFIsCulled) {
    farPlaneSquared = INT32_MAX;
    Camera camera;
    camera.position = psyqo::Vec3::fromRaw(-100, 0, 0);
    // With the far plane at its maximum, an axis gap of 65535 is kept and 65536 is culled.
    EXPECT_FALSE(cullObject(objectAt(65535 - 100, 0, 0), camera));
    EXPECT_TRUE(cullObject(objectAt(65536 - 100, 0, 0), camera));
    EXPECT_TRUE(cullObject(objectAt(0, 0, -65536 - 100 + 100), Camera{}));
    camera.position = psyqo::Vec3::fromRaw(INT32_MIN + 5, 0, 0);
    EXPECT_TRUE(cullObject(objectAt(INT32_MAX, 0, 0), camera));  // no wrap-around
}

TEST_F(CullObjectTest, ViewDistanceIsTheFarPlaneOrTheObjectsOwn) {
    farPlaneSquared = 65536;  // 16384 units
    const Camera camera;
    // 16384² / 4096 = 65536 equals the limit and is kept, while 16385 gives 65544 and is culled.
    EXPECT_FALSE(cullObject(objectAt(16384, 0, 0), camera));
    EXPECT_TRUE(cullObject(objectAt(16385, 0, 0), camera));
    ModelObject o = objectAt(1001, 0, 0);
    o.cullDistance = Fixed::fromRaw(1000);
    EXPECT_FALSE(cullObject(o, camera));  // 1001^2 / 4096 = 244 = 1000^2 / 4096
    o.position = psyqo::Vec3::fromRaw(1010, 0, 0);
    // 1010² / 4096 = 249, past 244, so the object is culled.
    EXPECT_TRUE(cullObject(o, camera));
}

TEST_F(CullObjectTest, BoundsWhollyBehindASidePlaneAreCulled) {
    frustumPlanes[0] = {psyqo::Vec3::fromRaw(0, 0, 4096), 100, 0};
    ModelObject o = objectAt(0, 0, 50);
    o.boundsValid = true;
    o.worldBounds = {psyqo::Vec3::fromRaw(-10, 0, 40), psyqo::Vec3::fromRaw(10, 10, 99)};
    // With normal +z and distance 100, the box's largest z of 99 lies wholly behind the plane and
    // is culled. Raising it to 100 keeps the object.
    EXPECT_TRUE(cullObject(o, Camera{}));
    o.worldBounds.max.z = Fixed::fromRaw(100);
    EXPECT_FALSE(cullObject(o, Camera{}));
    // The corner code picks which corners are compared; the larger decides.
    frustumPlanes[0] = {psyqo::Vec3::fromRaw(0, 0, -4096), -60, 4};
    o.worldBounds.max.z = Fixed::fromRaw(99);
    EXPECT_FALSE(cullObject(o, Camera{}));  // -40 >= -60
    frustumPlanes[0].distance = -30;
    EXPECT_TRUE(cullObject(o, Camera{}));
}

TEST_F(CullObjectTest, PlaneTestNeedsValidBoundsNearTheOrigin) {
    frustumPlanes[0] = {psyqo::Vec3::fromRaw(0, 0, 4096), 1000000, 0};
    farPlaneSquared = INT32_MAX;
    ModelObject o = objectAt(0, 0, 50);
    EXPECT_FALSE(cullObject(o, Camera{}));  // bounds not valid
    o.boundsValid = true;
    // A plane distance of 1000000 puts valid bounds behind the plane.
    EXPECT_TRUE(cullObject(o, Camera{}));
    o.position = psyqo::Vec3::fromRaw(0x20000, 0, 0);
    Camera camera;
    camera.position = o.position;
    // Moving the object and camera together to x = 0x20000 keeps the object under the same plane.
    EXPECT_FALSE(cullObject(o, camera));
}

class BlobShadowTest : public DrawFixture {
protected:
    // A shadow seen from above: the camera looks along +z and the disc lies
    // 300 units below its centre line.
    std::vector<SeenPacket> shadowAt(int32_t z, int32_t depth, int32_t radius = 200) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        gameCamera(0, 0).drawShadow(psyqo::Vec3::fromRaw(0, -300, z), radius, depth);
        return sorted();
    }
};

TEST_F(BlobShadowTest, SegmentsAreSubtractiveGroupsAroundTheCentre) {
    const auto p = shadowAt(2000, 700);
    ASSERT_FALSE(p.empty());
    // 16 segments of three packets each: a one-word draw-mode packet, a six-word triangle and a
    // second draw-mode packet.
    ASSERT_EQ(p.size(), 16u * 3);
    for (size_t i = 0; i < p.size(); i += 3) {
        EXPECT_EQ(p[i].words, (std::vector<uint32_t>{0xE1000240}));
        ASSERT_EQ(p[i + 1].words.size(), 6u);
        EXPECT_EQ(p[i + 1].words[0], 0x32000000u);
        EXPECT_EQ(p[i + 1].words[2], 0u);
        EXPECT_EQ(p[i + 1].words[4], 0x505050u);
        // One corner of each triangle is the disc centre, 300 below at depth 2000: 120 + 300 · 250
        // / 2000 = 157 in integer arithmetic.
        EXPECT_EQ(p[i + 1].words[5], at(160, 120 + 300 * 250 / 2000));
        EXPECT_EQ(p[i + 2].words, (std::vector<uint32_t>{0xE1000220}));
        EXPECT_EQ(p[i].depth, 700);
    }
    // GTE vertex 0 is left at zero after drawing.
    EXPECT_EQ(gte.VXY[0], (GteXy{0, 0}));
}

TEST_F(BlobShadowTest, DiscSeenFromBelowDrawsNothing) {
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    gameCamera(0, 0).drawShadow(psyqo::Vec3::fromRaw(0, 300, 2000), 200, 700);
    EXPECT_TRUE(sorted().empty());
    // A disc above the camera line draws nothing and takes no arena space.
    EXPECT_EQ(arenaUsed(), 0u);
}

TEST_F(BlobShadowTest, DepthFromTheCentreStepsAt3000) {
    // For z up to 3000 the depth is z / 3 - 50 (600 gives 150 and 3000 gives 950), while 3001
    // gives 400.
    for (auto [z, index] : {std::pair{3000, 950}, std::pair{3001, 400}, std::pair{600, 150}}) {
        const auto p = shadowAt(z, kShadowDepthFromCentre);
        ASSERT_FALSE(p.empty()) << z;
        for (const SeenPacket& s : p) EXPECT_EQ(s.depth, index) << z;
    }
}

TEST_F(BlobShadowTest, DepthsOutsideOneTo4095DrawNothing) {
    for (int32_t depth : {0, 4096, -2}) {
        // Depths 0, 4096 and -2 fall outside 1..4095, so nothing is drawn and no arena space is
        // taken.
        EXPECT_TRUE(shadowAt(2000, depth).empty()) << depth;
        EXPECT_EQ(arenaUsed(), 0u);
    }
    EXPECT_TRUE(shadowAt(150, kShadowDepthFromCentre).empty());  // 150 / 3 - 50 = 0
}

TEST_F(BlobShadowTest, ArenaTooFullForAWholeSegmentTakesNone) {
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    // Room for the first draw-mode word and the triangle, not the last word.
    arena().current = arena().begin + PrimitiveBuffer::kSize - 24 - 40;
    uint8_t* before = arena().current;
    gameCamera(0, 0).drawShadow(psyqo::Vec3::fromRaw(0, -300, 2000), 200, 700);
    EXPECT_TRUE(sorted().empty());
    // The partly fitting segment is given back whole: the arena pointer returns to where it was,
    // nothing is sorted and the refusal is counted.
    EXPECT_EQ(arena().current, before);
    EXPECT_GT(arena().refusedPackets, 0u);
}

}  // namespace
