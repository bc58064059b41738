/*
 * Writes model blocks with the datawriter helpers, reads them back through Model::read and checks
 * the resulting joints, meshes and face data. It then checks the texture relocation pass against a
 * hand-filled VramManager, and how ModelInstance shares or copies a model's meshes. Every test
 * builds a ModelDesc, turns it into bytes with writeModel and parses those bytes with the read
 * helper. Relocation reports problems on standard output, which one test captures and compares.
 */
#include <engine/model/Model.h>
#include <engine/model/ModelInstance.h>
#include <engine/vram/VramManager.h>

#include <datawriter/DataWriter.h>

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace datawriter;

namespace {

// Reads one model block and can report where the reader stopped, so a test can measure the block's
// byte length.
Model read(const std::vector<uint8_t>& bytes, size_t* position = nullptr) {
    ByteReader reader(bytes.data(), bytes.size(), "test.fm");
    Model model;
    model.read(reader);
    if (position) *position = reader.position;
    return model;
}

TexturedFaceDesc face(size_t corners, uint16_t textureId = 0) {
    TexturedFaceDesc f;
    // Corner i sits at (i, 10i, 100i), so any vertex shows which corner it came from; corner 3 is
    // (3, 30, 300).
    for (size_t i = 0; i < corners; ++i) f.vertices.push_back({int16_t(i), int16_t(10 * i), int16_t(100 * i)});
    f.textureId = textureId;
    return f;
}

TEST(Model, EmptyBlockReadsFourBytes) {
    std::vector<uint8_t> bytes = writeModel(ModelDesc{}).bytes;
    // The extra byte must be left unread, since an empty block is exactly 4 bytes.
    bytes.push_back(0xEE);
    size_t position = 0;
    const Model model = read(bytes, &position);
    EXPECT_EQ(position, 4u);
    EXPECT_TRUE(model.meshes.empty());
    EXPECT_TRUE(model.joints.empty());
}

TEST(Model, OnlyHeaderBitZeroBringsJoints) {
    ModelDesc noJoints;
    // Every header flag bit except bit 0 is set, and no joints are read.
    noJoints.extraHeaderFlags = 0xFFFE;
    EXPECT_TRUE(read(writeModel(noJoints).bytes).joints.empty());

    ModelDesc withJoints;
    withJoints.hasJoints = true;
    // Each joint record holds a name hash, a position, a value the reader skips, a rotation, then
    // first-child and next-sibling indices, as the checks below read them.
    withJoints.joints = {{hashName("root"), {1, -2, 3}, 777, {4000, 1, 2, 3}, 1, 255},
                         {hashName("a"), {}, 0, {4096, 0, 0, 0}, 255, 2},
                         {hashName("b"), {}, 0, {4096, 0, 0, 0}, 255, 255}};
    const Model model = read(writeModel(withJoints).bytes);
    ASSERT_EQ(model.joints.size(), 3u);
    // Each joint's index equals its position in the list.
    for (uint8_t i = 0; i < 3; ++i) EXPECT_EQ(model.joints[i].index, i);
    EXPECT_EQ(model.joints[0].name.hash, hashName("root"));
    EXPECT_EQ(model.joints[0].position, psyqo::Vec3::fromRaw(1, -2, 3));
    EXPECT_EQ(model.joints[0].spare, 0);  // the record's skipped value is not kept
    EXPECT_EQ(model.joints[0].rotation, (Quaternion{4000, 1, 2, 3}));
    // hasRotation is 0 even though the record carries a rotation.
    EXPECT_EQ(model.joints[0].hasRotation, 0);
    EXPECT_EQ(model.joints[0].firstChild, 1);
    EXPECT_EQ(model.joints[1].nextSibling, 2);
}

TEST(Model, MeshesHoldTheirFacesVerticesAndNormals) {
    MeshDesc mesh;
    mesh.name = hashName("body");
    mesh.joint = 255;
    mesh.triangles = {face(3), face(3)};
    mesh.quads = {face(4)};
    mesh.hasNormals = true;
    MeshDesc grouped;
    grouped.hasJointGroups = true;
    ModelDesc d;
    d.meshes = {mesh, grouped};
    const Model model = read(writeModel(d).bytes);
    const Mesh& m = model.meshes[0];
    EXPECT_EQ(m.joint, 255);  // without a group list: the file's value, even 255
    // Two triangles of 3 corners and one quad of 4 give 10 vertices, and the three faces give
    // three normals. quadVertexStart(0) + 3 reaches the quad's fourth corner, (3, 30, 300) by the
    // face helper's pattern.
    EXPECT_EQ(m.vertices.size(), 10u);
    EXPECT_EQ(m.normals.size(), 3u);
    EXPECT_EQ(m.texturedTriangleCount, 2);
    EXPECT_EQ(m.texturedQuadCount, 1);
    EXPECT_EQ(m.vertices[m.quadVertexStart(0) + 3], (ShortVector{3, 30, 300}));
    // gridPartition reads as -1 here.
    EXPECT_EQ(m.gridPartition, -1);
    // A mesh flagged as having joint groups but listing none gets kNoJoint and an empty group
    // list.
    EXPECT_EQ(model.meshes[1].joint, Mesh::kNoJoint);
    EXPECT_TRUE(model.meshes[1].jointGroups.empty());
}

TEST(Model, RelocationFollowsThePlacedTexture) {
    MeshDesc mesh;
    TexturedFaceDesc a = face(3, 5);
    a.uvs = {Uv{200, 1}, Uv{0, 0}, Uv{10, 255}};
    a.clutIndex = 2;
    // Relocation keeps the face's page bits above the low five and takes the low five from the
    // texture's page: 0x7F with 0x225 gives 0x65, and 0 with 0x2B6 gives 0x16.
    a.tpage = 0x1F | 0x60;
    TexturedFaceDesc b = face(4, 6);
    b.uvs = {Uv{1, 1}, Uv{1, 1}, Uv{1, 1}, Uv{1, 1}};
    TexturedFaceDesc missing = face(3, 7);
    missing.uvs = {Uv{9, 9}, Uv{9, 9}, Uv{9, 9}};
    // Names a colour table its texture does not have.
    TexturedFaceDesc badClut = face(3, 5);
    badClut.uvs = {Uv{7, 7}, Uv{7, 8}, Uv{8, 7}};
    // Texture 5 lists three colour tables, indices 0 to 2, so index 3 cannot be placed.
    badClut.clutIndex = 3;
    badClut.tpage = 0x1F;
    mesh.triangles = {a, missing, badClut};
    mesh.quads = {b};
    ModelDesc d;
    d.meshes = {mesh};
    Model model = read(writeModel(d).bytes);

    VramManager vram;
    TextureInfo listed;
    listed.tpage = 0x225;
    listed.id = 5;
    listed.u = 64;
    listed.width = 64;
    listed.height = 64;
    listed.cluts = {0x100000, 0x100001, 0x100002};
    vram.textures[5] = listed;
    TextureInfo single = listed;
    single.id = 6;
    single.u = 0;
    single.tpage = 0x2B6;
    single.cluts.clear();
    single.clut = 0x1234;
    vram.textures[6] = single;

    // The triangle is copied before relocation so that every field can be compared afterwards.
    const TexturedTriangle unplaceable = model.meshes[0].texturedTriangles[2];
    testing::internal::CaptureStdout();
    model.relocateTextures(vram);
    // Errors appear in face order: the missing texture 7 first, then the bad colour-table index.
    // The quad raises none.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[ERROR] texture 7 is not in video memory\n[ERROR] texture 5 has no colour table 3\n");
    const TexturedTriangle& ta = model.meshes[0].texturedTriangles[0];
    EXPECT_EQ(ta.uv0, (TexelCoord{8, 1}));  // 200 + 64 wraps
    EXPECT_EQ(ta.uv2, (TexelCoord{74, 255}));
    EXPECT_EQ(ta.clut, 2);
    EXPECT_EQ(ta.tpage, 0x65);
    const TexturedQuad& qb = model.meshes[0].texturedQuads[0];
    EXPECT_EQ(qb.uv3, (TexelCoord{1, 1}));
    // Texture 6 has no colour-table list, so its quad takes the texture's single table, 0x1234.
    EXPECT_EQ(qb.clut, 0x1234);
    EXPECT_EQ(qb.tpage, 0x16);
    // A face whose texture is not in video memory keeps its coordinates.
    EXPECT_EQ(model.meshes[0].texturedTriangles[1].uv0, (TexelCoord{9, 9}));
    // Wholly as it was: coordinates, page and colour table together.
    const TexturedTriangle& tc = model.meshes[0].texturedTriangles[2];
    EXPECT_EQ(tc.uv0, unplaceable.uv0);
    EXPECT_EQ(tc.uv2, unplaceable.uv2);
    EXPECT_EQ(tc.tpage, unplaceable.tpage);
    EXPECT_EQ(tc.clut, unplaceable.clut);
}

TEST(ModelInstance, SharesOrCopiesMeshes) {
    MeshDesc plain;
    plain.name = hashName("body");
    plain.triangles = {face(3)};
    MeshDesc multi = plain;
    multi.name = hashName("multijoint");
    ModelDesc d;
    d.meshes = {plain, multi};
    d.hasJoints = true;
    d.joints = {{hashName("root")}};
    Model model = read(writeModel(d).bytes);
    model.flag = 3;

    {
        // With false, the first mesh is shared by pointer. The second mesh differs from it only by
        // its name, yet its part gets its own copy of its 3 vertices.
        ModelInstance shared(model, false);
        ASSERT_EQ(shared.parts.size(), 2u);
        EXPECT_EQ(shared.parts[0].mesh, &model.meshes[0]);
        EXPECT_FALSE(shared.parts[0].ownsMesh);
        EXPECT_TRUE(shared.parts[0].vertexCopy.empty());
        EXPECT_EQ(shared.parts[1].vertexCopy.size(), 3u);
        EXPECT_EQ(shared.joints.size(), 1u);
        // The instance takes the model's flag value.
        EXPECT_EQ(shared.flag, 3);
    }
    EXPECT_EQ(model.meshes[0].vertices.size(), 3u);  // the model outlives its instances intact

    // With true, each part gets its own mesh and owns it, so writing vertex 0 leaves the model's
    // vertex 0 at 0.
    ModelInstance copied(model, true);
    EXPECT_NE(copied.parts[0].mesh, &model.meshes[0]);
    EXPECT_TRUE(copied.parts[0].ownsMesh);
    copied.parts[0].mesh->vertices[0].x = 99;
    EXPECT_EQ(model.meshes[0].vertices[0].x, 0);
}

}  // namespace
