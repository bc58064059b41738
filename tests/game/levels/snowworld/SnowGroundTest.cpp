// The snow world's ground: the triangle of cells the camera sees, the mask of
// those cells (edges included), the view-plane test of the coarse squares,
// and what a draw puts into the frame from a camera looking every way.
#include "DrawFixture.h"

#include <game/camera/CameraMatrix.h>
#include <game/levels/snowworld/SnowGround.h>

#include <engine/vram/TextureInfo.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <utility>

using namespace drawtest;

namespace {

constexpr int32_t kCell = GroundCells::kCellSize;

// A plane no point of the ground is behind.
FrustumPlane passing() {
    FrustumPlane p;
    p.distance = INT_MIN;
    return p;
}

FrustumPlane plane(int32_t nx, int32_t nz, int32_t distance) {
    FrustumPlane p;
    p.normal = psyqo::Vec3::fromRaw(nx, 0, nz);
    p.distance = distance;
    p.cornerCode = uint8_t((nx < 0) | (nz < 0) << 2);
    return p;
}

TEST(SnowGroundCells, ACellOnAnEdgeOfTheTriangleIsInside) {
    // Corners at whole cells: the right triangle (0,0), (4,0), (0,4).
    GroundTriangle t;
    t.x[0] = 0, t.z[0] = 0;
    t.x[1] = 4 * kCell, t.z[1] = 0;
    t.x[2] = 0, t.z[2] = 4 * kCell;
    GroundCells cells;
    cells.mark(t);
    EXPECT_EQ(std::make_pair(cells.minX, cells.maxX), std::make_pair(0, 4));
    EXPECT_EQ(std::make_pair(cells.minZ, cells.maxZ), std::make_pair(0, 4));
    struct Case {
        int32_t x, z;
        bool inside;
    } cases[] = {
        {0, 0, true},   // a corner
        {4, 0, true},   // the far corner on x
        {2, 0, true},   // on the edge along x
        {0, 3, true},   // on the edge along z
        {2, 2, true},   // on the long edge
        {1, 3, true},   // on the long edge
        {1, 1, true},   // inside
        {3, 2, false},  // just past the long edge
        {4, 4, false},  // the box's far corner
        {-1, 0, false}, // outside the box
    };
    for (const Case& c : cases) EXPECT_EQ(cells.visible(c.x, c.z), c.inside) << c.x << ", " << c.z;
}

TEST(SnowGroundCells, CornersBetweenCellsAreTakenDownToTheirCellsAndTheMaskHoldsThe32NearestTheFarCorner) {
    // Negative coordinates round down, both windings work.
    GroundTriangle t;
    t.x[0] = -1, t.z[0] = -1;
    t.x[1] = -1, t.z[1] = 2 * kCell + 100;
    t.x[2] = 2 * kCell + 100, t.z[2] = -1;
    GroundCells cells;
    cells.mark(t);
    EXPECT_EQ(cells.minX, -1);
    EXPECT_EQ(cells.maxX, 3);
    EXPECT_TRUE(cells.visible(-1, -1));
    EXPECT_TRUE(cells.visible(-1, 2));
    EXPECT_TRUE(cells.visible(0, 1));
    EXPECT_FALSE(cells.visible(2, 2));

    // A triangle 40 cells wide keeps only the 32 columns nearest its maximum.
    GroundTriangle wide;
    wide.x[0] = 0, wide.z[0] = 0;
    wide.x[1] = 40 * kCell, wide.z[1] = 0;
    wide.x[2] = 20 * kCell, wide.z[2] = 4 * kCell;
    cells.mark(wide);
    EXPECT_FALSE(cells.inSpan(8, 0));
    EXPECT_FALSE(cells.visible(8, 0));
    EXPECT_TRUE(cells.inSpan(9, 0));
    EXPECT_TRUE(cells.visible(9, 0));
    EXPECT_TRUE(cells.visible(40, 0));
}

TEST(SnowGroundTriangle, LookingSteeplyDownStartsFartherBackAndReachesFarther) {
    struct Case {
        Angle pitch;
        int32_t apexBehind;
        int32_t reach;
    } cases[] = {{102, 819, 13107}, {358, 819, 13107}, {359, 8192, 16384}, {500, 8192, 16384}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        // Looking along +z from (1000, 2000).
        const GroundTriangle t = groundViewTriangle(1000, 2000, 0, c.pitch);
        EXPECT_EQ(t.x[0], 1000);
        EXPECT_EQ(t.z[0], 2000 - c.apexBehind);
        // The far corners lie about symmetrically about the view (the sine
        // table is not exactly symmetric), reach away.
        EXPECT_NEAR(t.x[1] - 1000, -(t.x[2] - 1000), 40);
        EXPECT_NEAR(t.z[1], t.z[2], 40);
        const int64_t dx = t.x[1] - t.x[0], dz = t.z[1] - t.z[0];
        EXPECT_NEAR(std::sqrt(double(dx * dx + dz * dz)), c.reach, 20);
        EXPECT_GT(t.z[1], t.z[0]);
    }
    // Turned half a turn, the triangle lies the other way.
    const GroundTriangle back = groundViewTriangle(0, 0, 1024, 102);
    EXPECT_EQ(back.z[0], 819);
    EXPECT_LT(back.z[1], back.z[0]);
}

TEST(SnowGroundCoarseTest, ASquareIsOutsideOnlyWhenBothCornersAPlanePicksAreBehindIt) {
    struct Case {
        const char* what;
        FrustumPlane tested;
        int32_t x0, z0, x1, z1;
        bool outside;
    } cases[] = {
        // Normal +x: the main diagonal's corners (0, 0) and (512, 512) give 0 and 512.
        {"both behind", plane(4096, 0, 1000), 0, 0, 512, 512, true},
        {"one corner reaches the plane", plane(4096, 0, 512), 0, 0, 512, 512, false},
        {"wholly in front", plane(4096, 0, -10), 0, 0, 512, 512, false},
        // Normal (+x, -z): the other diagonal, (512, 0) and (0, 512): 512 and -512.
        {"other diagonal, behind", plane(4096, -4096, 513), 0, 0, 512, 512, true},
        {"other diagonal, on the plane", plane(4096, -4096, 512), 0, 0, 512, 512, false},
        // Normal (-x, -z): the main diagonal again, values 0 and -1024.
        {"negative normal", plane(-4096, -4096, 1), 0, 0, 512, 512, true},
        {"negative normal, touching", plane(-4096, -4096, 0), 0, 0, 512, 512, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int slot = 0; slot < 4; ++slot) {
            FrustumPlane planes[4] = {passing(), passing(), passing(), passing()};
            planes[slot] = c.tested;
            EXPECT_EQ(groundSquareOutside(planes, c.x0, c.z0, c.x1, c.z1), c.outside) << "plane " << slot;
        }
    }
}

class SnowGroundDrawTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        fogEnabled = true;
        fogMode = kFogOverlay;
        setFogNearFar(860, 13926);
        tileset.tpage = 0x2A5;
        tileset.clut = 0x7C00;
        tiles = {{0, 0, 15, 15, 255, 0}, {16, 0, 31, 15, 255, 0}, {0, 16, 15, 31, 255, 0}, {16, 16, 31, 31, 255, 0}};
    }
    Camera looking(Angle pitch, Angle yaw) {
        Camera camera;
        camera.position = psyqo::Vec3::fromRaw(32768, 995, -29804);
        camera.pitch = pitch;
        camera.yaw = yaw;
        camera.rotation = cameraMatrix(pitch, yaw);
        rebuildViewPlanes(camera);
        return camera;
    }
    GroundDrawCounts drawFrom(const Camera& camera) {
        arena().reset();
        OrderingTable::clear(table().entries, OrderingTable::kDepthCount);
        const SnowGroundView view{camera, camera.position.x.raw(), camera.position.z.raw() + 1147, tileset, tiles};
        return drawSnowGround(view, cells, arena(), table());
    }
    TextureInfo tileset;
    eastl::vector<GroundTile> tiles;
    GroundCells cells;
};

TEST_F(SnowGroundDrawTest, EveryWayTheCameraLooksStaysWithinTheBoundsAndEachSquareIsAFogQuadUnderTheSnow) {
    for (Angle pitch : {0, 102, 358, 359, 480})
        for (Angle yaw = -1024; yaw < 1024; yaw += 128) {
            SCOPED_TRACE(testing::Message() << "pitch " << pitch << " yaw " << yaw);
            const GroundDrawCounts counts = drawFrom(looking(pitch, yaw));
            EXPECT_LE(counts.coarse, 49);
            EXPECT_LE(counts.fine, GroundCells::kSpan * GroundCells::kSpan);
            EXPECT_GT(counts.fine, 0);
            const std::vector<SeenPacket> packets = sorted();
            ASSERT_EQ(packets.size(), size_t(2 * (counts.coarse + counts.fine)));
            int32_t atBack = 0;
            for (size_t i = 0; i < packets.size(); i += 2) {
                // The opaque fog quad first, then the snow blended over it.
                EXPECT_EQ(packets[i].code(), 0x38);
                EXPECT_EQ(packets[i + 1].code(), 0x3E);
                EXPECT_EQ(packets[i].depth, packets[i + 1].depth);
                EXPECT_EQ(packets[i + 1].words[5] >> 16, 0x2A5u) << "the tile set's page";
                EXPECT_EQ(packets[i + 1].words[2] >> 16, 0x7C00u) << "the tile set's colour table";
                if (packets[i].depth == OrderingTable::kMaxDepth) ++atBack;
            }
            EXPECT_EQ(atBack, counts.coarse) << "the coarse squares lie behind everything";
        }
}

TEST_F(SnowGroundDrawTest, NeighbouringCellsAlternateTheFourTiles) {
    drawFrom(looking(102, 0));
    std::set<std::pair<uint32_t, uint32_t>> corners;
    for (const SeenPacket& p : sorted())
        if (p.code() == 0x3E && p.depth != OrderingTable::kMaxDepth)
            corners.insert({p.words[2] & 0xFF, (p.words[2] >> 8) & 0xFF});
    EXPECT_EQ(corners, (std::set<std::pair<uint32_t, uint32_t>>{{0, 0}, {16, 0}, {0, 16}, {16, 16}}));
}

TEST_F(SnowGroundDrawTest, AFullArenaDropsWholeSquaresOnly) {
    const Camera camera = looking(102, 0);
    arena().reset();
    // Room for a few squares only.
    arena().current = arena().begin + PrimitiveBuffer::kSize - 10 * 100;
    const SnowGroundView view{camera, camera.position.x.raw(), camera.position.z.raw(), tileset, tiles};
    const GroundDrawCounts counts = drawSnowGround(view, cells, arena(), table());
    EXPECT_EQ(sorted().size(), size_t(2 * (counts.coarse + counts.fine)));
}

}  // namespace
