/*
 * Serialises a model: a header with flags and mesh count, then each mesh's counts, vertices, face
 * records and optional normals, then an optional joint list. The ByteWriter overload of writeModel
 * appends to an existing stream, which is how a level embeds its model; the other overload makes a
 * standalone file. Face records have fixed sizes, with absent uvs and colours filled by defaults,
 * so a reader can step through them from the counts alone.
 */
#include "DataWriter.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace datawriter {

namespace {
void vertex(ByteWriter& out, const VertexDesc& v) {
    out.i16(v.x);
    out.i16(v.y);
    out.i16(v.z);
}

// Vertices must match the corner count exactly. Uvs may be empty or one per corner. Colours may be
// empty, one shared, or one per corner.
void checkCorners(const TexturedFaceDesc& face, size_t corners, const char* what) {
    if (face.vertices.size() != corners)
        throw std::invalid_argument(std::string(what) + " needs " + std::to_string(corners) + " vertices");
    if (face.uvs.size() != corners && !face.uvs.empty())
        throw std::invalid_argument(std::string(what) + " needs " + std::to_string(corners) + " uvs");
    if (face.colors.size() != corners && face.colors.size() > 1)
        throw std::invalid_argument(std::string(what) + " needs one colour or one per corner");
}

// The colour and uv of a corner, allowing one colour for all corners.
Rgb colorOf(const TexturedFaceDesc& face, size_t corner) {
    // No colours give mid grey (128, 128, 128), and a single colour covers every corner.
    if (face.colors.empty()) return {128, 128, 128};
    return face.colors.size() == 1 ? face.colors[0] : face.colors[corner];
}
Uv uvOf(const TexturedFaceDesc& face, size_t corner) { return face.uvs.empty() ? Uv{0, 0} : face.uvs[corner]; }

void colorWord(ByteWriter& out, const Rgb& c, uint8_t code) {
    out.u8(c[0]);
    out.u8(c[1]);
    out.u8(c[2]);
    out.u8(code);
}
void uv(ByteWriter& out, const Uv& t) {
    out.u8(t[0]);
    out.u8(t[1]);
}

// A textured triangle is 32 bytes: three colour words carrying code and faceMark in their fourth
// bytes, texture and palette ids, three uvs, tpage, depth bias and flags, plus two zero fields.
void triangle(ByteWriter& out, const TexturedFaceDesc& f) {
    colorWord(out, colorOf(f, 0), f.code);
    out.u16(f.textureId);
    out.u16(f.clutIndex);
    uv(out, uvOf(f, 0));
    out.u16(0);  // colour table: written by relocation
    colorWord(out, colorOf(f, 1), f.faceMark);
    // This extra zero word appears only in triangles, not in quads.
    out.u32(0);
    uv(out, uvOf(f, 1));
    out.u16(f.tpage);
    colorWord(out, colorOf(f, 2), 0);
    uv(out, uvOf(f, 2));
    out.i8(f.depthBias);
    out.u8(f.faceFlags);
}

// A textured quad is 36 bytes: the triangle layout without its zero word, plus a fourth colour
// word, a fourth uv and the scroll value.
void quad(ByteWriter& out, const TexturedFaceDesc& f) {
    colorWord(out, colorOf(f, 0), f.code);
    out.u16(f.textureId);
    out.u16(f.clutIndex);
    uv(out, uvOf(f, 0));
    out.u16(0);
    colorWord(out, colorOf(f, 1), f.faceMark);
    uv(out, uvOf(f, 1));
    out.u16(f.tpage);
    colorWord(out, colorOf(f, 2), 0);
    uv(out, uvOf(f, 2));
    out.i8(f.depthBias);
    out.u8(f.faceFlags);
    colorWord(out, colorOf(f, 3), 0);
    uv(out, uvOf(f, 3));
    out.u16(f.scroll);
}

// Gouraud faces are written as raw words: missing words become zero and any beyond the count are
// dropped, giving 24 bytes per triangle and 32 per quad.
void gouraud(ByteWriter& out, const GouraudFaceDesc& f, size_t words) {
    for (size_t i = 0; i < words; ++i) out.u32(i < f.words.size() ? f.words[i] : 0);
}

void mesh(ByteWriter& out, const MeshDesc& m, size_t index) {
    out.mark("mesh " + std::to_string(index));
    out.u32(m.name);
    // Bit 0 marks normals and bit 1 marks joint groups; with joint groups, a counted list replaces
    // the single joint.
    out.u16(uint16_t((m.hasNormals ? 1 : 0) | (m.hasJointGroups ? 2 : 0)));
    if (m.hasJointGroups) {
        out.u16(uint16_t(m.jointGroups.size()));
        for (uint16_t v : m.jointGroups) out.u16(v);
    } else {
        out.u16(m.joint);
    }
    // Counts are written gouraud first, but vertices below come textured first while faces come
    // gouraud first, so readers must follow each order separately.
    out.u16(uint16_t(m.gouraudTriangles.size()));
    out.u16(uint16_t(m.gouraudQuads.size()));
    out.u16(uint16_t(m.triangles.size()));
    out.u16(uint16_t(m.quads.size()));

    out.mark("vertices");
    for (const auto& f : m.triangles) {
        checkCorners(f, 3, "textured triangle");
        for (const auto& v : f.vertices) vertex(out, v);
    }
    for (const auto& f : m.quads) {
        checkCorners(f, 4, "textured quad");
        for (const auto& v : f.vertices) vertex(out, v);
    }
    // Gouraud vertices are padded with zero vertices to exactly three or four per face.
    for (const auto& f : m.gouraudTriangles)
        for (size_t i = 0; i < 3; ++i) vertex(out, i < f.vertices.size() ? f.vertices[i] : VertexDesc{});
    for (const auto& f : m.gouraudQuads)
        for (size_t i = 0; i < 4; ++i) vertex(out, i < f.vertices.size() ? f.vertices[i] : VertexDesc{});

    out.mark("faces");
    for (const auto& f : m.gouraudTriangles) gouraud(out, f, 6);
    for (const auto& f : m.gouraudQuads) gouraud(out, f, 8);
    for (const auto& f : m.triangles) triangle(out, f);
    for (const auto& f : m.quads) quad(out, f);

    // Normals cover textured faces only, triangles then quads. Given normals must match that
    // count; otherwise each one is computed with faceNormal.
    if (m.hasNormals) {
        out.mark("normals");
        const size_t faces = m.triangles.size() + m.quads.size();
        if (!m.normals.empty() && m.normals.size() != faces)
            throw std::invalid_argument("mesh: one normal per textured face");
        for (size_t i = 0; i < faces; ++i) {
            if (!m.normals.empty()) {
                vertex(out, m.normals[i]);
            } else {
                vertex(out, faceNormal(i < m.triangles.size() ? m.triangles[i] : m.quads[i - m.triangles.size()]));
            }
        }
    }
}
}  // namespace

VertexDesc faceNormal(const TexturedFaceDesc& face) {
    // Fewer than three vertices, or three in a line (zero length below), give the zero vector.
    if (face.vertices.size() < 3) return {};
    const auto& a = face.vertices[0];
    const auto& b = face.vertices[1];
    const auto& c = face.vertices[2];
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    // Corners run clockwise as seen from the visible side (the GPU's quad
    // order), so (c - a) x (b - a) points out of that side: a floor's normal
    // points up, which is what the ground test looks for.
    const double nx = vy * uz - vz * uy, ny = vz * ux - vx * uz, nz = vx * uy - vy * ux;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length == 0) return {};
    // Components are scaled so that unit length is 4096; a floor gives (0, 4096, 0).
    auto scaled = [&](double n) { return int16_t(std::lround(n / length * 4096)); };
    return {scaled(nx), scaled(ny), scaled(nz)};
}

void writeModel(ByteWriter& out, const ModelDesc& model) {
    out.mark("model header");
    // Bit 0 comes only from hasJoints; the extra flags have it masked off so they cannot
    // contradict it.
    out.u16(uint16_t((model.hasJoints ? 1 : 0) | (model.extraHeaderFlags & ~1u)));
    out.u16(uint16_t(model.meshes.size()));
    for (size_t i = 0; i < model.meshes.size(); ++i) mesh(out, model.meshes[i], i);
    // Joints are written only when bit 0 of the header says so.
    if (!model.hasJoints) return;
    out.mark("joints");
    out.u16(uint16_t(model.joints.size()));
    for (const JointDesc& j : model.joints) {
        out.u32(j.name);
        vertex(out, j.position);
        out.i16(j.skipped);
        for (int16_t r : j.rotation) out.i16(r);
        out.u8(j.firstChild);
        out.u8(j.nextSibling);
    }
}

WrittenFile writeModel(const ModelDesc& model) {
    ByteWriter out;
    writeModel(out, model);
    return out.finish();
}

}  // namespace datawriter
