/*
 * Reads a model block into local lists: for each mesh, its header, optional joint-group list,
 * corner positions, faces and optional normals; then an optional joint table. Each mesh's joint
 * groups are checked as the mesh is read. After the joint table, the joint links and each mesh's
 * joints are checked, and every failure goes through the reader. The lists reach the model only
 * when all checks pass. Texture relocation runs separately later and rewrites each textured face's
 * colour table, uvs and page bits from where its texture was placed.
 */
#include "Model.h"

#include <engine/vram/TextureLookup.h>

#include <fmt/format.h>

#include <cstdio>

namespace {
// The smallest possible mesh: name 4, flags 2, joint or group count 2, and four 2-byte face
// counts. It serves only as a lower bound per mesh.
constexpr size_t kMeshHeaderSize = 16;  // name, flags, joint or group count, four face counts

// Checks the structure of a joint group list and the vertices it names.
void checkJointGroups(ByteReader& reader, const Mesh& mesh, size_t meshIndex) {
    const auto& list = mesh.jointGroups;
    size_t at = 0;
    // Example: {3, 2, 10, 11, 5, 1, 7} is joint 3 moving vertices 10 and 11, then joint 5 moving
    // vertex 7. The index at goes 0, 4, 7 and stops.
    while (at < list.size()) {
        if (list.size() - at < 2)
            reader.fail(fmt::format("mesh {}: joint group list ends inside a group header", meshIndex));
        const uint16_t count = list[at + 1];
        // The count is checked before the vertex loop, so that loop never reads past the end of
        // the list.
        if (count > list.size() - at - 2)
            reader.fail(fmt::format("mesh {}: joint group at entry {} lists {} vertices, {} entries left", meshIndex,
                                    at, count, list.size() - at - 2));
        for (size_t i = at + 2; i < at + 2 + count; ++i) {
            if (list[i] >= mesh.vertices.size())
                reader.fail(fmt::format("mesh {}: joint group vertex {} out of range ({} vertices)", meshIndex,
                                        list[i], mesh.vertices.size()));
        }
        at += 2 + count;
    }
}

Mesh readMesh(ByteReader& reader, size_t meshIndex) {
    reader.section = "mesh header";
    Mesh mesh;
    mesh.name = StringHash(reader.u32());
    mesh.flags = reader.u16();
    // With kHasJointGroups, the word after the flags is the group list's length; otherwise it is
    // the mesh's single joint.
    if (mesh.flags & Mesh::kHasJointGroups) {
        const uint16_t count = reader.u16();
        reader.section = "joint groups";
        reader.readVector(mesh.jointGroups, count);
        mesh.joint = Mesh::kNoJoint;
    } else {
        mesh.joint = reader.u16();
    }
    reader.section = "mesh header";
    mesh.gouraudTriangleCount = reader.u16();
    mesh.gouraudQuadCount = reader.u16();
    mesh.texturedTriangleCount = reader.u16();
    mesh.texturedQuadCount = reader.u16();

    // One corner per face vertex. For example, 2 textured triangles and 1 textured quad give 3*2 +
    // 4*1 = 10 vertices.
    const size_t vertexCount = 3 * size_t(mesh.gouraudTriangleCount) + 4 * size_t(mesh.gouraudQuadCount) +
                               3 * size_t(mesh.texturedTriangleCount) + 4 * size_t(mesh.texturedQuadCount);
    reader.section = "mesh vertices";
    reader.readVector(mesh.vertices, vertexCount);
    reader.section = "gouraud triangles";
    reader.readVector(mesh.gouraudTriangles, size_t(mesh.gouraudTriangleCount));
    reader.section = "gouraud quads";
    reader.readVector(mesh.gouraudQuads, size_t(mesh.gouraudQuadCount));
    reader.section = "textured triangles";
    reader.readVector(mesh.texturedTriangles, size_t(mesh.texturedTriangleCount));
    reader.section = "textured quads";
    reader.readVector(mesh.texturedQuads, size_t(mesh.texturedQuadCount));
    if (mesh.flags & Mesh::kHasNormals) {
        reader.section = "mesh normals";
        reader.readVector(mesh.normals, size_t(mesh.texturedTriangleCount) + size_t(mesh.texturedQuadCount));
    }
    // This runs last because group vertex indices can only be checked once the vertices are read.
    checkJointGroups(reader, mesh, meshIndex);
    return mesh;
}

// Joint links must stay inside the list and form a tree from joint 0: the
// pose code walks them from the root and would loop forever on a cycle.
void checkJointTree(ByteReader& reader, const eastl::vector<Joint>& joints) {
    for (const Joint& joint : joints) {
        // Every link is range-checked first, so the walk below can index joints by any link it
        // follows.
        for (uint8_t link : {joint.firstChild, joint.nextSibling}) {
            if (link != Joint::kNone && link >= joints.size())
                reader.fail(fmt::format("joint {} links to joint {}, out of range ({} joints)", joint.index, link,
                                        joints.size()));
        }
    }
    if (joints.empty()) return;
    eastl::vector<bool> reached(joints.size(), false);
    // A depth-first walk from joint 0 on an explicit stack. A joint popped twice means two links
    // lead to it, so the links are not a tree. Each pop either fails or marks a new joint, so the
    // walk always ends.
    eastl::vector<uint8_t> pending{0};
    while (!pending.empty()) {
        const uint8_t at = pending.back();
        pending.pop_back();
        if (reached[at]) reader.fail(fmt::format("joint links reach joint {} twice (a cycle)", at));
        reached[at] = true;
        if (joints[at].nextSibling != Joint::kNone) pending.push_back(joints[at].nextSibling);
        if (joints[at].firstChild != Joint::kNone) pending.push_back(joints[at].firstChild);
    }
}

void checkMeshJoints(ByteReader& reader, const eastl::vector<Mesh>& meshes, size_t jointCount) {
    for (size_t m = 0; m < meshes.size(); ++m) {
        const Mesh& mesh = meshes[m];
        if (!(mesh.flags & Mesh::kHasJointGroups)) {
            // When the model has no joints, a single-joint mesh's index goes unchecked, and
            // kNoJoint is always accepted.
            if (jointCount > 0 && mesh.joint != Mesh::kNoJoint && mesh.joint >= jointCount)
                reader.fail(
                    fmt::format("mesh {}: joint {} out of range ({} joints)", m, mesh.joint, jointCount));
            continue;
        }
        // Stepping by each group's count relies on checkJointGroups having already checked the
        // list's shape.
        for (size_t at = 0; at < mesh.jointGroups.size(); at += 2 + mesh.jointGroups[at + 1]) {
            if (mesh.jointGroups[at] >= jointCount)
                reader.fail(fmt::format("mesh {}: joint group names joint {}, out of range ({} joints)", m,
                                        mesh.jointGroups[at], jointCount));
        }
    }
}
}  // namespace

void Model::read(ByteReader& reader) {
    reader.section = "model header";
    // Every header bit except kHasJoints is dropped.
    const uint16_t headerFlags = reader.u16() & kHasJoints;
    const uint16_t meshCount = reader.u16();
    reader.section = "meshes";
    reader.needRecords(meshCount, kMeshHeaderSize);

    // Meshes and joints stay in locals until every check has passed, so a thrown error leaves the
    // members as they were.
    eastl::vector<Mesh> readMeshes;
    readMeshes.reserve(meshCount);
    for (uint16_t m = 0; m < meshCount; ++m) readMeshes.push_back(readMesh(reader, m));

    eastl::vector<Joint> readJoints;
    if (headerFlags & kHasJoints) {
        reader.section = "joints";
        const uint16_t jointCount = reader.u16();
        // At most 255 joints, because links are bytes and 255 is kNone.
        if (jointCount > kMaxJoints) reader.fail(fmt::format("{} joints, at most {}", jointCount, kMaxJoints));
        reader.needRecords(jointCount, kJointRecordSize);
        readJoints.resize(jointCount);
        // A 22-byte record: name 4, position 6 (raw 4.12 components), two skipped bytes, rotation
        // 8 (w, x, y, z), then the child and sibling links.
        for (uint16_t j = 0; j < jointCount; ++j) {
            Joint& joint = readJoints[j];
            joint.index = uint8_t(j);
            joint.name = StringHash(reader.u32());
            const int16_t x = reader.i16(), y = reader.i16(), z = reader.i16();
            joint.position = psyqo::Vec3::fromRaw(x, y, z);
            reader.skip(2);
            joint.rotation.w = reader.i16();
            joint.rotation.x = reader.i16();
            joint.rotation.y = reader.i16();
            joint.rotation.z = reader.i16();
            joint.firstChild = reader.u8();
            joint.nextSibling = reader.u8();
        }
        checkJointTree(reader, readJoints);
    }
    // This runs even without joints, so a joint-group mesh in a jointless model fails here.
    checkMeshJoints(reader, readMeshes, readJoints.size());
    meshes = std::move(readMeshes);
    joints = std::move(readJoints);
}

namespace {
template <class Face, size_t N>
void relocateFace(Face& face, TexelCoord* const (&uvs)[N], TextureLookup& lookup) {
    // A face whose texture id the lookup does not find is left unchanged.
    const TextureInfo* texture = lookup.find(face.textureId);
    if (!texture) return;
    // A face naming a colour table its texture lacks is left as it was, not
    // half moved onto a texture it cannot be drawn with.
    uint16_t clut = 0;
    // The colour table is checked before any field is written, so a failing face keeps all its old
    // values.
    if (!texture->clutAt(face.clutIndex, clut)) {
        std::printf("[ERROR] texture %d has no colour table %d\n", int(face.textureId), int(face.clutIndex));
        return;
    }
    face.clut = clut;
    if (texture->u != 0 || texture->v != 0) {
        // Each uv moves by the texture's origin in 8 bits: (10, 20) on a texture at u 64 becomes
        // (74, 20).
        for (TexelCoord* uv : uvs) {
            uv->u = uint8_t(uv->u + texture->u);
            uv->v = uint8_t(uv->v + texture->v);
        }
    }
    face.tpage = texture->onPage(face.tpage);
}
}  // namespace

void Model::relocateTextures(const VramManager& vram) {
    // One lookup serves every face of the model; gouraud faces have no texture and are not
    // touched.
    TextureLookup lookup(vram);
    for (Mesh& mesh : meshes) {
        for (TexturedTriangle& face : mesh.texturedTriangles) {
            TexelCoord* const uvs[] = {&face.uv0, &face.uv1, &face.uv2};
            relocateFace(face, uvs, lookup);
        }
        for (TexturedQuad& face : mesh.texturedQuads) {
            TexelCoord* const uvs[] = {&face.uv0, &face.uv1, &face.uv2, &face.uv3};
            relocateFace(face, uvs, lookup);
        }
    }
}
