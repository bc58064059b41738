/*
 * Tests the subdivision routines, which split one textured face into smaller pieces at edge
 * midpoints and fill their joins with seam triangles. A test fills a SubdivisionContext with model
 * corners, their uvs and colours, their projected screen positions, texture page, clut, depth and
 * the semi-transparency choice, then runs one routine. The routine computes midpoints of
 * positions, texels and colours into pointWork, projects them into further screen slots and
 * inserts pieces and seams into the ordering table at one depth clamped to 0..4095. The tests read
 * back those work arrays and the sorted packets.
 */
#include "DrawFixture.h"

#include <engine/draw/Subdivision.h>

#include <gtest/gtest.h>

#include <set>

using namespace drawtest;

namespace {

class SubdivisionTest : public DrawFixture {
protected:
    // A face from model corners, with corner uvs and colours that show which
    // point a packet word came from.
    SubdivisionContext context(const std::vector<ShortVector>& corners, int32_t depth = 500, uint32_t semi = 0) {
        SubdivisionContext c;
        c.primitives = &arena();
        c.orderingTable = &table();
        for (size_t i = 0; i < corners.size(); ++i) {
            c.corners[i] = c.source[i] = corners[i];
            c.cornerUv[i] = c.sourceUv[i] = {uint8_t(i * 40), uint8_t(i * 20)};
            c.cornerColor[i] = c.sourceColor[i] = uint32_t(0x102030 * (i + 1));
        }
        c.texturePage = 0x0025;
        c.clut = 0x7C10;
        c.depth = depth;
        c.semiTransparent = semi;
        // Triangles fill screen slots 0..2 in order; quads put their projected corners into the
        // slots kQuadCorner names.
        if (corners.size() == 3)
            for (int i = 0; i < 3; ++i) c.screen[i] = project(corners[size_t(i)]).xy;
        else
            for (int i = 0; i < 4; ++i) c.screen[SubdivisionContext::kQuadCorner[i]] = project(corners[size_t(i)]).xy;
        return c;
    }

    static std::vector<ShortVector> triangle(int16_t dx = 0) {
        return {{int16_t(-40 + dx), -40, 1000}, {int16_t(40 + dx), -40, 1000}, {int16_t(-40 + dx), 40, 1000}};
    }
    static std::vector<ShortVector> quad(int16_t dx = 0) {
        return {{int16_t(-40 + dx), -40, 1000},
                {int16_t(40 + dx), -40, 1000},
                {int16_t(-40 + dx), 40, 1000},
                {int16_t(40 + dx), 40, 1000}};
    }
};

TEST(SubdivisionMidpointTest, PositionsTruncateAndTexelsAndColoursShift) {
    // (-64 + 1) / 2 = -31.5 truncates toward zero to -31, and (101 + 1001) / 2 = 551.
    EXPECT_EQ(midpoint(ShortVector{-64, 3, 101}, ShortVector{1, 4, 1001}), (ShortVector{-31, 3, 551}));
    EXPECT_EQ(midpoint(TexelCoord{1, 200}, TexelCoord{255, 201}), (TexelCoord{128, 200}));
    // Each byte is halved separately: 0x03+0x07 gives 5, 0x02+0x09 gives 5, 0x01+0xFF gives 0x80,
    // with no carry between bytes.
    EXPECT_EQ(midpointColor(0x030201, 0x0709FF), 0x050580u);
}

TEST_F(SubdivisionTest, OneLevelTriangleProjectsItsMidpointsInOneRtpt) {
    SubdivisionContext c = context({{0, 0, 100}, {64, 0, 200}, {0, 64, 300}});
    drawSubdividedTriangle(c);
    // pointWork holds the midpoints of edges 0-1, 0-2 and 1-2, in that order.
    EXPECT_EQ(c.pointWork[0], (ShortVector{32, 0, 150}));
    EXPECT_EQ(c.pointWork[1], (ShortVector{0, 32, 200}));
    EXPECT_EQ(c.pointWork[2], (ShortVector{32, 32, 250}));
    EXPECT_EQ(c.screen[3], project({32, 0, 150}).xy);
    EXPECT_EQ(c.screen[4], project({0, 32, 200}).xy);
    EXPECT_EQ(c.screen[5], project({32, 32, 250}).xy);
    // One level gives four pieces and three seams.
    EXPECT_EQ(sorted().size(), 7u);
}

TEST_F(SubdivisionTest, OneLevelTriangleEmitsPiecesAndSeamsInOrder) {
    SubdivisionContext c = context(triangle(), 500, 1);
    drawSubdividedTriangle(c);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 7u);
    // Drawn last-inserted first: piece 4, seam 3, piece 3, seam 2, piece 2, seam 1, piece 1.
    EXPECT_EQ(codes(p), (std::vector<uint8_t>{0x36, 0x34, 0x36, 0x34, 0x36, 0x34, 0x36}));
    const uint32_t s0 = c.screen[0], s1 = c.screen[1], s01 = c.screen[3], s02 = c.screen[4];
    const SeenPacket& firstPiece = p[6];
    // The first piece joins corner 0 with the midpoints of edges 0-1 and 0-2; its uvs are (0,0),
    // (20,10) and (40,20), with the clut in its first texcoord word and the texture page in its
    // second.
    EXPECT_EQ(firstPiece.words, (std::vector<uint32_t>{0x36000000 | 0x102030, s0, texcoord(0, 0, 0x7C10),
                                                       midpointColor(0x102030, 0x204060), s01, texcoord(20, 10, 0x0025),
                                                       midpointColor(0x102030, 0x306090), s02, texcoord(40, 20)}));
    const SeenPacket& firstSeam = p[5];
    // The first seam runs through corner 1, corner 0 and the edge 0-1 midpoint.
    EXPECT_EQ(firstSeam.words[1], s1);
    EXPECT_EQ(firstSeam.words[4], s0);
    EXPECT_EQ(firstSeam.words[7], s01);
    for (const SeenPacket& s : p) EXPECT_EQ(s.depth, 500);
}

TEST_F(SubdivisionTest, PieceAndSeamCountsOfEachRoutine) {
    struct Case {
        const char* what;
        void (*routine)(SubdivisionContext&);
        bool quad;
        size_t onScreen;
        size_t offScreen;  // seams only
    };
    // The piece counts are 4, 16, 4 and 16. Moved 8000 units aside, every piece is off screen and
    // vanishes, but all the seams remain and are opaque triangles.
    const Case cases[] = {
        {"triangle", drawSubdividedTriangle, false, 7, 3},
        {"fine triangle", drawSubdividedTriangleFine, false, 28, 12},
        {"quad", drawSubdividedQuad, true, 8, 4},
        {"fine quad", drawSubdividedQuadFine, true, 32, 16},
    };
    for (const Case& c : cases) {
        for (bool off : {false, true}) {
            packets = std::make_unique<FramePackets>();
            framePackets = packets.get();
            const int16_t dx = off ? 8000 : 0;
            SubdivisionContext context = this->context(c.quad ? quad(dx) : triangle(dx), 500, 1);
            c.routine(context);
            const auto p = sorted();
            EXPECT_EQ(p.size(), off ? c.offScreen : c.onScreen) << c.what << (off ? " off screen" : "");
            if (off) {
                for (const SeenPacket& s : p) EXPECT_EQ(s.code(), 0x34) << c.what;
            }
        }
    }
}

TEST_F(SubdivisionTest, QuadPiecesAreSemiTransparentWhenAskedAndSeamsNever) {
    SubdivisionContext c = context(quad(), 500, 1);
    drawSubdividedQuad(c);
    // Seams (0x34) alternate with pieces, which only the semi argument turns from 0x3C into 0x3E.
    EXPECT_EQ(codes(sorted()), (std::vector<uint8_t>{0x34, 0x3E, 0x34, 0x3E, 0x34, 0x3E, 0x34, 0x3E}));
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    c = context(quad(), 500, 0);
    drawSubdividedQuad(c);
    EXPECT_EQ(codes(sorted()), (std::vector<uint8_t>{0x34, 0x3C, 0x34, 0x3C, 0x34, 0x3C, 0x34, 0x3C}));
}

TEST_F(SubdivisionTest, DepthIsClampedIntoTheTable) {
    // -300 clamps to slot 0, 5000 to 4095, and 4095 is kept as it is.
    for (auto [depth, expected] : {std::pair{-300, 0}, std::pair{5000, 4095}, std::pair{4095, 4095}}) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        SubdivisionContext c = context(triangle(), depth);
        drawSubdividedTriangle(c);
        for (const SeenPacket& s : sorted()) EXPECT_EQ(s.depth, expected);
    }
}

TEST_F(SubdivisionTest, QuadCentreIsTheMidpointOfTheDiagonal) {
    SubdivisionContext c = context({{0, 0, 101}, {64, 0, -201}, {0, 64, 303}, {64, 64, 1001}});
    drawSubdividedQuad(c);
    // The centre is the midpoint of corners 0 and 3 only: (64/2, 64/2, (101 + 1001) / 2); corners
    // 1 and 2 with z -201 and 303 play no part.
    EXPECT_EQ(c.pointWork[4], (ShortVector{32, 32, 551}));
    EXPECT_EQ(c.screen[4], project({32, 32, 551}).xy);
}

TEST_F(SubdivisionTest, FineQuadReusesKnownCornersAndSplitsEachQuarter) {
    const auto corners = quad();
    SubdivisionContext c = context(corners);
    drawSubdividedQuadFine(c);
    // The last quarter is (M02, MC, P2, M23): its grid corners end up in screen.
    EXPECT_EQ(c.corners[0], midpoint(corners[0], corners[2]));
    EXPECT_EQ(c.corners[1], midpoint(corners[0], corners[3]));
    EXPECT_EQ(c.corners[2], corners[2]);
    EXPECT_EQ(c.screen[2], project(midpoint(corners[0], corners[3])).xy);
    EXPECT_EQ(c.screen[6], project(corners[2]).xy);
    // All sixteen pieces are distinct quads: every grid point of the 5 x 5
    // lattice appears.
    const auto p = sorted();
    std::set<uint32_t> positions;
    for (const SeenPacket& s : p)
        if (s.code() == 0x3C)
            for (size_t w : {1, 4, 7, 10}) positions.insert(s.words[w]);
    // Sixteen quads have 64 corners in all, but neighbouring pieces share lattice points, leaving
    // 25 distinct screen positions.
    EXPECT_EQ(positions.size(), 25u);
}

}  // namespace
