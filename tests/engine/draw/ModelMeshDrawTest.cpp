/*
 * Tests drawMeshFlat, drawMeshFog and drawMeshLit by building one- or few-face meshes with the
 * fixture helpers, drawing them and reading back the depth-sorted packets. The checks cover which
 * faces are culled by their screen winding, what makes a face semi-transparent (codes 0x34/0x36
 * for triangles, 0x3C/0x3E for quads), how fog cueing and the fog colour set the colour words, and
 * the nearest, farthest and screen-box statistics the draws leave in globals. Inside a loop,
 * fresh() must run before every draw so one case's packets and statistics cannot leak into the
 * next.
 */
#include "DrawFixture.h"

#include <engine/draw/ModelMeshDraw.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class ModelMeshDrawTest : public DrawFixture {
protected:
    // Replaces the packet buffer, points the framePackets global at the new one and resets the
    // mesh statistics, so sorted() and arenaUsed() see only what follows.
    void fresh() {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        resetMeshStatistics(true);
    }
};

// NCLIP < 0, > 0 and = 0 faces against the three cull modes, for opaque and
// semi-transparent parts, with and without the double-sided flag.
TEST_F(ModelMeshDrawTest, CullModeChoosesWhichSideIsTheBack) {
    // Side is the sign of the face's NCLIP; Zero uses the three collinear points (-20,-20), (0,0)
    // and (20,20), so the face has no area on screen.
    enum Side { Negative, Positive, Zero };
    auto mesh = [](Side side, uint8_t flags) {
        const TexturedTriangle f = triangleFace(flags);
        switch (side) {
            case Negative: return backTriangle(f, 1000);
            case Positive: return frontTriangle(f, 1000);
            default: return triangleMesh(f, {-20, -20, 1000}, {0, 0, 1000}, {20, 20, 1000});
        }
    };
    struct Case {
        Side side;
        uint8_t cullMode;
        uint8_t flags;
        uint8_t semi;
        bool drawn;
    };
    // Read down the table: cull 0 drops negative faces, cull 1 drops positive ones, cull 2 drops
    // both, and a zero-area face is always drawn. Flag 0x01 keeps both sides, but not once semi is
    // 1.
    const Case cases[] = {
        {Negative, 0, 0, 0, false}, {Positive, 0, 0, 0, true}, {Zero, 0, 0, 0, true},      {Negative, 1, 0, 0, true},
        {Positive, 1, 0, 0, false}, {Zero, 1, 0, 0, true},     {Negative, 2, 0, 0, false}, {Positive, 2, 0, 0, false},
        {Zero, 2, 0, 0, true},      {Negative, 2, 1, 0, true}, {Positive, 2, 1, 0, true},  {Negative, 0, 1, 1, false},
        {Negative, 0, 1, 0, true},
    };
    for (const Case& c : cases)
        for (auto draw : {drawMeshFlat, drawMeshFog}) {
            fresh();
            const Mesh m = mesh(c.side, c.flags);
            draw(m, m.vertices, c.semi, c.cullMode);
            EXPECT_EQ(sorted().size(), c.drawn ? 1u : 0u) << "side " << int(c.side) << " cull " << int(c.cullMode)
                                                          << " flags " << int(c.flags) << " semi " << int(c.semi);
            if (!c.drawn) {
                // A dropped face must not reserve any arena space.
                EXPECT_EQ(arenaUsed(), 0u);
            }
        }
}

TEST_F(ModelMeshDrawTest, LitDrawDropsOnlySingleSidedNegativeFaces) {
    const struct {
        Mesh mesh;
        bool drawn;
    } cases[] = {{backTriangle(triangleFace(), 1000), false},
                 {backTriangle(triangleFace(0x01), 1000), true},
                 {frontTriangle(triangleFace(), 1000), true}};
    for (const auto& c : cases) {
        fresh();
        drawMeshLit(c.mesh, c.mesh.vertices);
        EXPECT_EQ(sorted().size(), c.drawn ? 1u : 0u);
    }
}

TEST_F(ModelMeshDrawTest, OnlyFlag04MakesAModelFaceSemiTransparent) {
    const struct {
        uint8_t flags;
        uint8_t semi;
        uint8_t triangle;
        uint8_t quad;
    } cases[] = {{0x02, 0, 0x34, 0x3C}, {0x04, 0, 0x36, 0x3E}, {0x08, 0, 0x34, 0x3C}, {0, 1, 0x36, 0x3E}};
    for (const auto& c : cases) {
        fresh();
        const Mesh t = frontTriangle(triangleFace(c.flags), 1000);
        const Mesh q = frontQuad(quadFace(c.flags), 1000);
        drawMeshFlat(t, t.vertices, c.semi, 0);
        drawMeshFlat(q, q.vertices, c.semi, 0);
        drawMeshLit(t, t.vertices);
        EXPECT_EQ(codes(sorted()), (std::vector<uint8_t>{c.quad, 0x34, c.triangle})) << int(c.flags);
    }
}

TEST_F(ModelMeshDrawTest, FlatDrawTintsWithTheFogColourEvenWithFogOff) {
    fogColor = 0x04080C;
    const Mesh m = frontTriangle(triangleFace(0, 0, 0x10), 1000);
    drawMeshFlat(m, m.vertices, 0, 0);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 1u);
    // 0x14181C is the fog colour 0x04080C with 0x10 added to each byte, the same in the command
    // word and in the third vertex's colour word.
    EXPECT_EQ(p[0].words[0], 0x3414181Cu);
    EXPECT_EQ(p[0].words[3], 0x14181Cu);
}

TEST_F(ModelMeshDrawTest, FogDrawCuesByTheLastVertexPushedByTheOffsetThenTints) {
    setFogNearFar(737, 4915);
    fogDepthOffset = 500;
    fogColor = 0x000010;
    const Mesh m = triangleMesh(triangleFace(), {-200, -200, 5000}, {200, -200, 6000}, {-200, 200, 3000});
    // The face is cued by vertex 2 (z 3000), not by the nearer-looking vertex 0; fogDepthOffset
    // 500 is added to that vertex's ir0.
    const int16_t ir0 = int16_t(project(m.vertices[2]).ir0 + 500);
    drawMeshFog(m, m.vertices, 0, 0);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 1u);
    const uint32_t cued = cue(0x808080, ir0);
    const uint32_t expected = cued + 0x10;
    // All three vertex colours get the same cued-plus-0x10 value, so the fog draw shades the face
    // flat.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(p[0].words[3 * i] & 0xFFFFFF, expected);
}

TEST_F(ModelMeshDrawTest, LitDrawCuesEachVertexAndRecordsTheNearestFace) {
    setFogNearFar(737, 4915);
    fogColor = 0x101010;  // not used by the lit draw
    const Mesh far = quadMesh(quadFace(), {-200, -200, 5000}, {200, -200, 6000}, {-200, 200, 7000}, {200, 200, 8000});
    const Mesh near = frontTriangle(triangleFace(), 2000, 100);
    drawMeshLit(far, far.vertices);
    drawMeshLit(near, near.vertices);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 2u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p[0].words[3 * i] & 0xFFFFFF, cue(0x808080, project(far.vertices[i]).ir0));
    EXPECT_EQ(meshNearestDepth, uint32_t(p[1].depth));
    EXPECT_EQ(meshNearestIr0, project(near.vertices[0]).ir0);
    // The box covers both faces: the quad reaches farthest right and down.
    EXPECT_EQ(meshScreenBounds.minX, gpuprim::xOf(project(near.vertices[0]).xy));
    EXPECT_EQ(meshScreenBounds.minY, gpuprim::yOf(project(near.vertices[0]).xy));
    EXPECT_EQ(meshScreenBounds.maxX, gpuprim::xOf(project(near.vertices[1]).xy));
    EXPECT_EQ(meshScreenBounds.maxY, gpuprim::yOf(project(near.vertices[2]).xy));
    EXPECT_EQ(meshFarthestDepth, 0u);  // the lit draw does not keep it
}

TEST_F(ModelMeshDrawTest, StatisticsCompareDepthIndicesUnsigned) {
    // At z 40 the triangle's depth index is 40/4 - 1 = 9, and the face's -20 takes it to -11.
    const Mesh negative = frontTriangle(triangleFace(0, -20), 40);
    const Mesh mid = frontTriangle(triangleFace(), 1000);
    drawMeshFlat(mid, mid.vertices, 0, 0);
    EXPECT_EQ(meshNearestDepth, 249u);
    EXPECT_EQ(meshFarthestDepth, 249u);
    drawMeshFlat(negative, negative.vertices, 0, 0);
    const auto p = sorted();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].depth, 0);  // inserted at 0
    EXPECT_EQ(meshNearestDepth, 249u);
    // Stored unsigned, -11 becomes 0xFFFFFFF5, which is larger than 249, so it is the farthest
    // while 249 stays the nearest, even though the packet itself went into slot 0.
    EXPECT_EQ(meshFarthestDepth, uint32_t(-11));
}

// A quad whose index falls below 0 (10 - 11) is dropped rather than clamped; 4000 + 96 = 4096 is
// past the last slot 4095 and also dropped, while 4000 + 95 lands exactly in it.
TEST_F(ModelMeshDrawTest, QuadDepthLimitsDropAndTriangleNegativeIndexClamps) {
    const int16_t z = depthForQuadOtz(10);
    const Mesh q = frontQuad(quadFace(0, -11), z);
    drawMeshFlat(q, q.vertices, 0, 0);
    EXPECT_TRUE(sorted().empty());
    const int16_t far = depthForQuadOtz(4000);
    const Mesh q2 = frontQuad(quadFace(0, 96), far);
    drawMeshFog(q2, q2.vertices, 0, 0);
    EXPECT_TRUE(sorted().empty());
    const Mesh q3 = frontQuad(quadFace(0, 95), far);
    drawMeshFog(q3, q3.vertices, 0, 0);
    ASSERT_EQ(sorted().size(), 1u);
    EXPECT_EQ(sorted()[0].depth, 4095);
    // Only the one quad that was drawn uses arena space: 64 bytes.
    EXPECT_EQ(arenaUsed(), 64u);
}

TEST_F(ModelMeshDrawTest, NoScreenTestInModelDraws) {
    // At z 1000 an x of 2000 projects far past the right edge of the screen, yet the face is still
    // emitted.
    const Mesh m = triangleMesh(triangleFace(), {2000, -20, 1000}, {2040, -20, 1000}, {2000, 20, 1000});
    drawMeshFlat(m, m.vertices, 0, 0);
    EXPECT_EQ(sorted().size(), 1u);
}

TEST_F(ModelMeshDrawTest, AShortVertexCopyDrawsOnlyTheFacesItCovers) {
    Mesh m = frontTriangle(triangleFace(), 1000);
    m.texturedTriangles.push_back(triangleFace());
    m.texturedQuads = {quadFace()};
    eastl::vector<ShortVector> vertices = m.vertices;
    // The copy holds just the first triangle's three vertices, and only one packet comes out
    // although the mesh lists three faces.
    drawMeshFlat(m, vertices, 0, 0);
    EXPECT_EQ(sorted().size(), 1u);
}

}  // namespace
