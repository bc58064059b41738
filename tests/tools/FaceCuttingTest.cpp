// A level's large faces reach the file cut into pieces small enough for the
// level draw, looking as the whole face did: the pieces tile it exactly,
// their texture coordinates and colours follow the corners, and they keep
// the face's texture, flags and normal.
#include <datawriter/DataWriter.h>
#include <datawriter/DescriptionJson.h>
#include <datawriter/FaceCutting.h>
#include <datawriter/ModelShapes.h>

#include <engine/model/Mesh.h>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using datawriter::MeshDesc;
using datawriter::TexturedFaceDesc;
using datawriter::VertexDesc;

double edge(const VertexDesc& a, const VertexDesc& b) {
    return std::hypot(double(b.x - a.x), double(b.y - a.y), double(b.z - a.z));
}

TEST(FaceCutting, AWallIsCutIntoAGridThatKeepsItsLook) {
    MeshDesc mesh;
    datawriter::SurfaceDesc surface;
    surface.uv = {0, 0, 63, 31};
    surface.faceFlags = FaceFlags::kDoubleSided;
    datawriter::addBox(mesh, {0, 0, 0}, {3000, 1000, 10}, surface, true, {"top", "bottom", "left", "right", "back"});
    ASSERT_EQ(mesh.quads.size(), 1u);
    const TexturedFaceDesc whole = mesh.quads[0];
    datawriter::cutLevelFaces(mesh, 768);

    ASSERT_EQ(mesh.quads.size(), 4u * 2u);  // 3000 in four pieces, 1000 in two
    int minU = 255, maxU = 0, minV = 255, maxV = 0;
    for (const TexturedFaceDesc& piece : mesh.quads) {
        ASSERT_EQ(piece.vertices.size(), 4u);
        EXPECT_LE(edge(piece.vertices[0], piece.vertices[1]), 768);
        EXPECT_LE(edge(piece.vertices[0], piece.vertices[2]), 768);
        EXPECT_EQ(piece.faceFlags, FaceFlags::kDoubleSided | FaceFlags::kNearPass);
        EXPECT_EQ(piece.textureId, whole.textureId);
        // Facing the same way as the whole wall.
        const VertexDesc n = datawriter::faceNormal(piece), wn = datawriter::faceNormal(whole);
        EXPECT_EQ(n.z, wn.z);
        for (const auto& uv : piece.uvs) {
            minU = std::min<int>(minU, uv[0]), maxU = std::max<int>(maxU, uv[0]);
            minV = std::min<int>(minV, uv[1]), maxV = std::max<int>(maxV, uv[1]);
        }
    }
    EXPECT_EQ(minU, 0);
    EXPECT_EQ(maxU, 63);
    EXPECT_EQ(minV, 0);
    EXPECT_EQ(maxV, 31);
    // The first piece starts at the wall's corner 0 and ends a quarter along it.
    EXPECT_EQ(mesh.quads[0].vertices[0].x, whole.vertices[0].x);
    EXPECT_EQ(std::abs(mesh.quads[0].vertices[1].x - whole.vertices[0].x), 750);
}

TEST(FaceCutting, SmallFacesStayWholeAndColoursFollowTheCorners) {
    MeshDesc mesh;
    TexturedFaceDesc cone;
    cone.vertices = {{-80, 950, 0}, {80, 950, 0}, {-300, 0, 0}, {300, 0, 0}};
    cone.uvs = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};
    cone.colors = {{80, 80, 40}, {80, 80, 40}, {0, 0, 0}, {0, 0, 0}};
    cone.faceFlags = FaceFlags::kDoubleSided;
    mesh.quads = {cone, cone};
    mesh.quads[0].vertices = {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}, {100, 0, 100}};
    mesh.normals = {{0, 4096, 0}, {0, 0, 4096}};
    datawriter::cutLevelFaces(mesh, 768);

    ASSERT_EQ(mesh.quads.size(), 3u);  // the small one whole, the tall one in two
    EXPECT_EQ(mesh.quads[0].vertices[3].x, 100);
    ASSERT_EQ(mesh.normals.size(), 3u);
    EXPECT_EQ(mesh.normals[0].y, 4096);
    EXPECT_EQ(mesh.normals[1].z, 4096);
    EXPECT_EQ(mesh.normals[2].z, 4096);
    // The cut runs halfway down: the colour there is halfway too.
    EXPECT_EQ(mesh.quads[1].colors[2], (datawriter::Rgb{40, 40, 20}));
    EXPECT_EQ(mesh.quads[2].colors[0], (datawriter::Rgb{40, 40, 20}));
    EXPECT_EQ(mesh.quads[2].vertices[0].y, 475);
}

TEST(FaceCutting, TranslucentAndFirstPassFacesKeepTheirPass) {
    for (uint8_t flags : {FaceFlags::kQuadFlag08, FaceFlags::kQuadFlag40, FaceFlags::kSemiTransparentA,
                          uint8_t(FaceFlags::kSemiTransparentB | FaceFlags::kDoubleSided)}) {
        MeshDesc mesh;
        TexturedFaceDesc f;
        f.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 0, 100}, {100, 0, 100}};
        f.faceFlags = flags;
        mesh.quads = {f};
        datawriter::cutLevelFaces(mesh, 768);
        EXPECT_EQ(mesh.quads[0].faceFlags, flags);
    }
}

TEST(FaceCutting, TrianglesAreHalvedUntilSmallEnoughKeepingTheirTurn) {
    MeshDesc mesh;
    TexturedFaceDesc t;
    t.vertices = {{0, 0, 0}, {0, 0, 2000}, {2000, 0, 0}};
    mesh.triangles = {t};
    const VertexDesc wholeNormal = datawriter::faceNormal(t);
    datawriter::cutLevelFaces(mesh, 768);
    ASSERT_EQ(mesh.triangles.size(), 16u);  // halved twice: 2828 -> 1414 -> 707
    for (const TexturedFaceDesc& piece : mesh.triangles) {
        const VertexDesc n = datawriter::faceNormal(piece);
        EXPECT_EQ(n.y, wholeNormal.y);
    }
}

TEST(FaceCutting, LevelDescriptionsAreCutButModelsAreNot) {
    const auto wall = nlohmann::json::parse(R"({"meshes": [{"name": "w", "planes": [
        {"y": 0, "min": [0, 0], "max": [4096, 1024]}]}]})");
    EXPECT_EQ(datawriter::modelFromJson(wall).meshes[0].quads.size(), 1u);
    const auto level = nlohmann::json{{"model", wall}};
    EXPECT_EQ(datawriter::levelFromJson(level).model.meshes[0].quads.size(), 6u * 2u);
}

TEST(TranslucentColours, ATildeSetsTheSemiTransparencyBit) {
    EXPECT_EQ(datawriter::colourFromJson("#FF0000"), 0x001F);
    EXPECT_EQ(datawriter::colourFromJson("#FF0000~"), 0x801F);
    EXPECT_EQ(datawriter::colourFromJson("#000000~"), 0x8000);  // drawn black, not transparent
    for (const char* bad : {"#FF0000!", "#FF00~", "FF0000~", "#GG0000", "#FF0000~~"})
        EXPECT_THROW(datawriter::colourFromJson(bad), std::invalid_argument) << bad;
}

}  // namespace
