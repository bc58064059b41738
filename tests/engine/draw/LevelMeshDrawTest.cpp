/*
 * Tests drawLevelMesh and its fog forms, drawLevelMeshFog and drawLevelMeshFogOverlay. Each is fed
 * a ModelPart wrapping a hand-built Mesh; the draw helper calls the chosen function once and
 * returns the sorted packets. Plain drawing covers packet layout, semi-transparency from the part
 * and face flags, and rejecting faces by winding, depth or screen bounds. It also covers the depth
 * limits and how near faces are subdivided by OTZ and flags. The fog fixtures switch on depth
 * cueing or the overlay in SetUp, then check per-vertex and shared cue colours, overlay packet
 * order and page bits.
 */
#include "DrawFixture.h"

#include <engine/draw/LevelMeshDraw.h>
#include <engine/model/ModelPart.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

class LevelMeshDrawTest : public DrawFixture {
protected:
    std::vector<SeenPacket> draw(const Mesh& mesh, bool semiTransparent = false,
                                 void (*fn)(const ModelPart&) = drawLevelMesh) {
        ModelPart part;
        // ModelPart holds a non-const Mesh pointer, so the const test mesh is cast to attach it.
        part.mesh = const_cast<Mesh*>(&mesh);
        part.semiTransparent = semiTransparent;
        fn(part);
        return sorted();
    }
};

TEST_F(LevelMeshDrawTest, FirstPassTriangleIsOneTexturedPacketAtItsBiasedDepth) {
    const Mesh mesh = frontTriangle(triangleFace(0, 3), 1000);
    const auto p = draw(mesh);
    ASSERT_EQ(p.size(), 1u);
    // The face at depth 1000 averages 249, and its bias of 3 lifts it to 252.
    EXPECT_EQ(p[0].depth, 249 + 3);
    const uint32_t c = 0x808080;
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x34000000 | c, project(mesh.vertices[0]).xy, texcoord(1, 2, 0x7C10),
                                                 c, project(mesh.vertices[1]).xy, texcoord(3, 4, 0x0025), c,
                                                 project(mesh.vertices[2]).xy, texcoord(5, 6)}));
    // One first-pass triangle packet leaves arenaUsed() at 56.
    EXPECT_EQ(arenaUsed(), 56u);
}

TEST_F(LevelMeshDrawTest, FirstPassQuadIsOneTexturedPacket) {
    const Mesh mesh = frontQuad(quadFace(0, -2), 1000);
    const auto p = draw(mesh);
    ASSERT_EQ(p.size(), 1u);
    // The quad averages 250, and its bias of -2 places it at 248.
    EXPECT_EQ(p[0].depth, 250 - 2);
    ASSERT_EQ(p[0].words.size(), 12u);
    EXPECT_EQ(p[0].words[0], 0x3C808080u);
    EXPECT_EQ(p[0].words[1], project(mesh.vertices[0]).xy);
    EXPECT_EQ(p[0].words[4], project(mesh.vertices[1]).xy);
    EXPECT_EQ(p[0].words[5], texcoord(3, 4, 0x0025));
    EXPECT_EQ(p[0].words[10], project(mesh.vertices[3]).xy);
    EXPECT_EQ(p[0].words[11], texcoord(7, 8));
}

TEST_F(LevelMeshDrawTest, SemiTransparencyByPartAndFlags) {
    struct Case {
        bool quad;
        uint8_t flags;
        bool part;
        uint8_t code;
    };
    const int16_t farDepth = depthForQuadOtz(1500);  // near-pass faces drawn whole
    // Triangles become semi-transparent from the part or from face flag 0x02 or 0x04, but not
    // 0x08. Quads also take 0x08, yet 0x18 stays opaque, as does 0x40.
    const Case cases[] = {
        {false, 0, false, 0x34},    {false, 0, true, 0x36},     {false, 0x02, false, 0x36}, {false, 0x04, false, 0x36},
        {false, 0x08, false, 0x34}, {false, 0x12, false, 0x36}, {true, 0, false, 0x3C},     {true, 0, true, 0x3E},
        {true, 0x02, false, 0x3E},  {true, 0x04, false, 0x3E},  {true, 0x08, false, 0x3E},  {true, 0x18, false, 0x3C},
        {true, 0x14, false, 0x3E},  {true, 0x40, false, 0x3C},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh FramePackets so its count covers one draw only.
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        const Mesh mesh =
            c.quad ? frontQuad(quadFace(c.flags), farDepth) : frontTriangle(triangleFace(c.flags), farDepth);
        const auto p = draw(mesh, c.part);
        ASSERT_EQ(p.size(), 1u) << int(c.flags);
        EXPECT_EQ(p[0].code(), c.code) << (c.quad ? "quad " : "triangle ") << int(c.flags) << " part " << c.part;
    }
}

TEST_F(LevelMeshDrawTest, RejectedFacesLeaveNothingInTableOrArena) {
    const int16_t otz4000 = depthForTriangleOtz(4000);
    const int16_t quadOtz10 = depthForQuadOtz(10);
    const struct {
        const char* what;
        Mesh mesh;
    } cases[] = {
        {"back face", backTriangle(triangleFace(), 1000)},
        {"OTZ 0 despite its bias", frontTriangle(triangleFace(0, 10), 4, 1)},
        {"depth index 4096", frontTriangle(triangleFace(0, 96), otz4000)},
        {"wholly right of the screen",
         triangleMesh(triangleFace(), {2000, -20, 1000}, {2040, -20, 1000}, {2000, 20, 1000})},
        {"quad with a negative index", frontQuad(quadFace(0, -11), quadOtz10)},
        {"quad back face", quadMesh(quadFace(), {-20, -20, 1000}, {-20, 20, 1000}, {20, -20, 1000}, {20, 20, 1000})},
        {"quad wholly below the screen", frontQuad(quadFace(0x10), 1000, 20)},
    };
    for (const auto& c : cases) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        Mesh mesh = c.mesh;
        // This case is built with frontQuad and then moved 2000 down in y, past the bottom of the
        // screen.
        if (std::string(c.what) == "quad wholly below the screen")
            for (ShortVector& v : mesh.vertices) v.y = int16_t(v.y + 2000);
        // A rejected face must also leave the arena untouched, not only the ordering table.
        EXPECT_TRUE(draw(mesh).empty()) << c.what;
        EXPECT_EQ(arenaUsed(), 0u) << c.what;
    }
}

TEST_F(LevelMeshDrawTest, DepthLimitsAndBackFaceExceptions) {
    const int16_t otz4000 = depthForTriangleOtz(4000);
    const struct {
        const char* what;
        Mesh mesh;
        int32_t depth;
    } cases[] = {
        {"depth index 4095", frontTriangle(triangleFace(0, 95), otz4000), 4095},
        {"negative triangle index is used as 0", frontTriangle(triangleFace(0, -20), 40), 0},
        {"double-sided back face", backTriangle(triangleFace(0x01), 1000), 249},
        {"NCLIP exactly 0", triangleMesh(triangleFace(), {-20, -20, 1000}, {0, 0, 1000}, {20, 20, 1000}), 249},
    };
    for (const auto& c : cases) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        const auto p = draw(c.mesh);
        ASSERT_EQ(p.size(), 1u) << c.what;
        EXPECT_EQ(p[0].depth, c.depth) << c.what;
    }
}

TEST_F(LevelMeshDrawTest, NearPassSubdividesAtOtz1399AndTheFineFormUpToDepth999) {
    struct Case {
        bool quad;
        int otz;
        int8_t bias;
        uint8_t flags;
        size_t packets;
        int32_t depth;
    };
    // Flag 0x10 subdivides below OTZ 1400 into 7 triangle or 8 quad packets; flag 0x20 with depth
    // up to 999 adds a second level of 28 or 32. The cases place subdivided packets at OTZ + bias
    // + 100: 1399 + 100 = 1499 and 800 + 99 + 100 = 999.
    const Case cases[] = {
        {false, 1400, 0, 0x10, 1, 1400},   // whole
        {false, 1399, 0, 0x10, 7, 1499},   // one level
        {false, 800, 99, 0x30, 28, 999},   // two levels
        {false, 800, 100, 0x30, 7, 1000},  // past the fine depth
        {false, 800, 99, 0x10, 7, 999},    // not allowed the fine form
        {true, 1400, 0, 0x10, 1, 1400},   {true, 1399, 0, 0x10, 8, 1499},
        {true, 800, 99, 0x30, 32, 999},   {true, 800, 100, 0x30, 8, 1000},
    };
    for (const Case& c : cases) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        const Mesh mesh = c.quad ? frontQuad(quadFace(c.flags, c.bias), depthForQuadOtz(c.otz))
                                 : frontTriangle(triangleFace(c.flags, c.bias), depthForTriangleOtz(c.otz));
        const auto p = draw(mesh);
        EXPECT_EQ(p.size(), c.packets) << (c.quad ? "quad " : "triangle ") << c.otz << " " << int(c.bias);
        // Every packet of a subdivided face shares one depth.
        for (const SeenPacket& s : p) EXPECT_EQ(s.depth, c.depth);
    }
}

TEST_F(LevelMeshDrawTest, TrianglesBeforeQuadsAndFirstPassBeforeNearPass) {
    // Four faces at one depth: the last inserted is drawn first.
    const int16_t z = depthForQuadOtz(1500);
    Mesh mesh;
    mesh.texturedTriangles = {triangleFace(0x10 | 0x02), triangleFace(0)};
    mesh.texturedQuads = {quadFace(0x10 | 0x02), quadFace(0)};
    mesh.texturedTriangleCount = 2;
    mesh.texturedQuadCount = 2;
    for (int i = 0; i < 2; ++i) mesh.vertices.insert(mesh.vertices.end(), {{-20, -20, z}, {20, -20, z}, {-20, 20, z}});
    for (int i = 0; i < 2; ++i)
        mesh.vertices.insert(mesh.vertices.end(), {{-20, -20, z}, {20, -20, z}, {-20, 20, z}, {20, 20, z}});
    const auto p = draw(mesh);
    // The triangles' average depth (ZSF3) comes out a little nearer.
    const int32_t triangleOtz = (341 * 3 * z) >> 12;
    // Guards that the triangles really sort at a depth other than the quads'.
    ASSERT_LT(triangleOtz, 1500);
    std::vector<std::pair<int32_t, uint8_t>> seen;
    for (const SeenPacket& s : p) seen.emplace_back(s.depth, s.code());
    // Within each depth the face flagged 0x10 | 0x02, semi-transparent and inserted after the
    // plain one, comes first.
    const std::vector<std::pair<int32_t, uint8_t>> expected = {
        {1500, 0x3E}, {1500, 0x3C}, {triangleOtz, 0x36}, {triangleOtz, 0x34}};
    EXPECT_EQ(seen, expected);
}

TEST_F(LevelMeshDrawTest, FirstPassQuadGuardTestsCornerZeroAlone) {
    // Corner 0 at x = 576 (575), the rest on screen; double-sided so that
    // the winding plays no part.
    for (int x : {575, 576}) {
        for (uint8_t flags : {uint8_t(0x01), uint8_t(0x11)}) {
            packets = std::make_unique<FramePackets>();
            framePackets = packets.get();
            // Inverts the projection used here, 4 mesh units per pixel from column 160 at depth
            // 1000; the ASSERT below confirms the result.
            const int16_t mx = int16_t((x - 160) * 4);
            const Mesh mesh =
                quadMesh(quadFace(flags), {mx, -20, 1000}, {40, -20, 1000}, {0, 20, 1000}, {40, 20, 1000});
            ASSERT_EQ(gpuprim::xOf(project(mesh.vertices[0]).xy), x);
            const bool drawn = !draw(mesh).empty();
            // With corner 0 at 576 the first-pass quad is dropped although the other corners are
            // on screen. The form flagged 0x10 still draws.
            EXPECT_EQ(drawn, x == 575 || (flags & 0x10)) << x << " flags " << int(flags);
        }
    }
}

TEST_F(LevelMeshDrawTest, VerticesMissingForAFaceDrawNothingForIt) {
    Mesh mesh = frontTriangle(triangleFace(), 1000);
    mesh.texturedQuads = {quadFace()};
    mesh.texturedQuadCount = 1;
    mesh.vertices.push_back({0, 0, 1000});  // three of the quad's four corners missing
    // The quad's indexes run past the four vertices, so only the triangle is drawn.
    EXPECT_EQ(draw(mesh).size(), 1u);
    // With two vertices even the triangle lacks a corner, and nothing is drawn.
    mesh.vertices.resize(2);
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    EXPECT_TRUE(draw(mesh).empty());
}

class LevelMeshFogTest : public LevelMeshDrawTest {
protected:
    void SetUp() override {
        LevelMeshDrawTest::SetUp();
        fogEnabled = true;
        fogMode = kFogDepthCue;
        setFogNearFar(737, 4915);
    }
};

TEST_F(LevelMeshFogTest, FirstPassTriangleCuesAllColoursWithTheLastVertex) {
    const Mesh mesh = triangleMesh(triangleFace(), {-200, -200, 5000}, {200, -200, 6000}, {-200, 200, 7000});
    const int16_t ir0 = project(mesh.vertices[2]).ir0;
    const auto p = draw(mesh, false, drawLevelMeshFog);
    ASSERT_EQ(p.size(), 1u);
    const uint32_t c = cue(0x808080, ir0);
    // Guards that the cue at this depth really changes the colour, so the test can tell which
    // vertex was used.
    EXPECT_NE(c, 0x808080u);
    // All three colour words take the cue of vertex 2, the last one.
    EXPECT_EQ(p[0].words[0], 0x34000000 | c);
    EXPECT_EQ(p[0].words[3], c);
    EXPECT_EQ(p[0].words[6], c);
}

TEST_F(LevelMeshFogTest, NearPassAndFlaggedQuadsCueEachVertexOnItsOwn) {
    const std::vector<ShortVector> corners = {
        {-200, -200, 5000}, {200, -200, 6000}, {-200, 200, 7000}, {200, 200, 7000}};
    const struct {
        bool quad;
        uint8_t flags;
    } cases[] = {{false, 0x10}, {true, 0x10}, {true, 0x08}, {true, 0x40}};
    for (const auto& c : cases) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        const Mesh mesh = c.quad ? quadMesh(quadFace(c.flags), corners[0], corners[1], corners[2], corners[3])
                                 : triangleMesh(triangleFace(c.flags), corners[0], corners[1], corners[2]);
        const auto p = draw(mesh, false, drawLevelMeshFog);
        ASSERT_EQ(p.size(), 1u);
        // Colour words fall every 3 words, one group of colour, position and texture word per
        // vertex.
        for (size_t i = 0; i < mesh.vertices.size(); ++i)
            EXPECT_EQ(p[0].words[3 * i] & 0xFFFFFF, cue(0x808080, project(mesh.vertices[i]).ir0))
                << "flags " << int(c.flags) << " vertex " << i;
    }
}

TEST_F(LevelMeshFogTest, UnflaggedFirstPassQuadCuesWithCornerThree) {
    const Mesh mesh = quadMesh(quadFace(), {-200, -200, 5000}, {200, -200, 6000}, {-200, 200, 7000}, {200, 200, 8000});
    const uint32_t c = cue(0x808080, project(mesh.vertices[3]).ir0);
    const auto p = draw(mesh, false, drawLevelMeshFog);
    ASSERT_EQ(p.size(), 1u);
    // All four colours take the cue of corner 3 at depth 8000, not one per corner.
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p[0].words[3 * i] & 0xFFFFFF, c);
}

class LevelMeshOverlayTest : public LevelMeshDrawTest {
protected:
    void SetUp() override {
        LevelMeshDrawTest::SetUp();
        fogEnabled = true;
        fogMode = kFogOverlay;
        flatCue(1024);  // faces at three quarters, fog at a quarter
    }
    std::vector<SeenPacket> overlay(const Mesh& mesh, bool semi = false) {
        return draw(mesh, semi, drawLevelMeshFogOverlay);
    }
    static constexpr uint32_t kFace = 0x606060;  // 0x808080 three quarters of the way
    static constexpr uint32_t kFog = 0x1D191B;   // 0x74646C at a quarter
};

TEST_F(LevelMeshOverlayTest, PlainTriangleDrawsOpaqueFogThenTheSemiTransparentFace) {
    const Mesh mesh = frontTriangle(triangleFace(), 1000);
    const auto p = overlay(mesh);
    ASSERT_EQ(p.size(), 2u);
    const uint32_t xy0 = project(mesh.vertices[0]).xy, xy1 = project(mesh.vertices[1]).xy,
                   xy2 = project(mesh.vertices[2]).xy;
    // The fog packet has two words per vertex and no texture words. Both packets sit at depth 249.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x30000000 | kFog, xy0, kFog, xy1, kFog, xy2}));
    EXPECT_EQ(p[1].words, (std::vector<uint32_t>{0x36000000 | kFace, xy0, texcoord(1, 2, 0x7C10), kFace, xy1,
                                                 texcoord(3, 4, 0x0025), kFace, xy2, texcoord(5, 6)}));
    EXPECT_EQ(p[0].depth, 249);
    EXPECT_EQ(p[1].depth, 249);
}

TEST_F(LevelMeshOverlayTest, FlagsChooseMaskedFogSubtractiveFaceOrWeakerCue) {
    struct Case {
        bool quad;
        uint8_t flags;
        bool partSemi;
        std::vector<uint32_t> heads;  // first word of each packet, drawing order
    };
    const uint32_t weak = 0x777777;  // 0x808080 cued by 1024 - 750
    // Flag 0x04 (with the part semi-transparent for the triangle) or 0x40 draws the face opaque
    // first, then masked fog between two one-word packets. Flag 0x02 draws only the face, 0x18
    // keeps the plain fog-then-face order, and 0x08 on a quad draws only the face with the weaker
    // cue.
    const Case cases[] = {
        {false, 0x04, true, {0x34000000 | kFace, 0xE6000003, 0x32000000 | kFog, 0xE6000000}},
        {false, 0x40, false, {0x34000000 | kFace, 0xE6000003, 0x32000000 | kFog, 0xE6000000}},
        {false, 0x02, false, {0x36000000 | kFace}},
        {false, 0x18, false, {0x30000000 | kFog, 0x36000000 | kFace}},
        {true, 0x00, true, {0x38000000 | kFog, 0x3E000000 | kFace}},
        {true, 0x04, false, {0x3C000000 | kFace, 0xE6000003, 0x3A000000 | kFog, 0xE6000000}},
        {true, 0x08, false, {0x3E000000 | weak}},
        {true, 0x02, false, {0x3E000000 | kFace}},
    };
    for (const Case& c : cases) {
        packets = std::make_unique<FramePackets>();
        framePackets = packets.get();
        const Mesh mesh = c.quad ? frontQuad(quadFace(c.flags), 1000) : frontTriangle(triangleFace(c.flags), 1000);
        const auto p = overlay(mesh, c.partSemi);
        std::vector<uint32_t> heads;
        for (const SeenPacket& s : p) heads.push_back(s.words[0]);
        EXPECT_EQ(heads, c.heads) << (c.quad ? "quad " : "triangle ") << int(c.flags);
    }
}

TEST_F(LevelMeshOverlayTest, SubtractiveTriangleSetsTheSemiTransparencyModeOfItsPage) {
    TexturedTriangle face = triangleFace(0x02);
    face.tpage = 0x0225 | 0x0060;
    const auto p = overlay(frontTriangle(face, 1000));
    ASSERT_EQ(p.size(), 1u);
    // For the triangle, the page bits 0x60 are replaced by 0x40, turning 0x0265 into 0x0245; the
    // quad's page comes through as given.
    EXPECT_EQ(p[0].words[5] >> 16, 0x0245u);
    TexturedQuad quad = quadFace(0x02);
    quad.tpage = 0x0265;
    packets = std::make_unique<FramePackets>();
    framePackets = packets.get();
    EXPECT_EQ(overlay(frontQuad(quad, 1000))[0].words[5] >> 16, 0x0265u);
}

TEST_F(LevelMeshOverlayTest, FogColourGrowsWithEachVertexsDepth) {
    setFogNearFar(737, 4915);
    const Mesh mesh = triangleMesh(triangleFace(), {-200, -200, 2000}, {200, -200, 4000}, {-200, 200, 8000});
    const auto p = overlay(mesh);
    ASSERT_EQ(p.size(), 2u);
    for (size_t i = 0; i < 3; ++i) {
        const int16_t ir0 = project(mesh.vertices[i]).ir0;
        // Fog is cued by 4096 - ir0 while the face is cued by ir0, so the fog grows as the face
        // fades with depth.
        EXPECT_EQ(p[0].words[2 * i] & 0xFFFFFF, cue(0x74646C, int16_t(4096 - ir0)));
        EXPECT_EQ(p[1].words[3 * i] & 0xFFFFFF, cue(0x808080, ir0));
    }
}

TEST_F(LevelMeshOverlayTest, NoScreenTestAndNoSubdivision) {
    // The vertices lie off screen and flags 0x30 would subdivide in drawLevelMesh, yet the overlay
    // still gives one fog and one face packet.
    const Mesh mesh = triangleMesh(triangleFace(0x30), {2000, -20, 1000}, {2040, -20, 1000}, {2000, 20, 1000});
    EXPECT_EQ(overlay(mesh).size(), 2u);
}

}  // namespace
