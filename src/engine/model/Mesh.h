// One mesh of a model: its corner positions and its faces, kept in the form
// of the GPU polygons they become, so drawing copies them into packets.
#pragma once

#include <engine/core/StringHash.h>

#include <EASTL/vector.h>

#include <cstdint>

// A model-space position or a face normal.
struct ShortVector {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
    bool operator==(const ShortVector&) const = default;
};
static_assert(sizeof(ShortVector) == 6);

struct TexelCoord {
    uint8_t u = 0;
    uint8_t v = 0;
    bool operator==(const TexelCoord&) const = default;
};

// Drawing flags of textured faces.
namespace FaceFlags {
constexpr uint8_t kDoubleSided = 0x01;
constexpr uint8_t kSemiTransparentA = 0x02;
constexpr uint8_t kSemiTransparentB = 0x04;
constexpr uint8_t kQuadFlag08 = 0x08;
constexpr uint8_t kNearPass = 0x10;
constexpr uint8_t kFineSubdivision = 0x20;
constexpr uint8_t kQuadFlag40 = 0x40;
}  // namespace FaceFlags

// A textured triangle as in the file and in memory: a GT3 polygon without
// its screen coordinates. `clut` and the low 5 bits of `tpage` are written
// by relocation; the uvs become page-relative then.
struct TexturedTriangle {
    uint8_t color0[3];
    uint8_t code0;
    uint16_t textureId;
    uint16_t clutIndex;  // which of the texture's colour tables, when it has several
    TexelCoord uv0;
    uint16_t clut;
    uint8_t color1[3];
    uint8_t code1;
    uint32_t spare;
    TexelCoord uv1;
    uint16_t tpage;
    uint8_t color2[3];
    uint8_t code2;
    TexelCoord uv2;
    int8_t depthBias;  // added to the face's ordering-table index
    uint8_t faceFlags;
};
static_assert(sizeof(TexturedTriangle) == 32);

// A textured quad as in the file and in memory: a GT4 polygon without its
// screen coordinates.
struct TexturedQuad {
    static constexpr uint16_t kScrolls = 1;

    uint8_t color0[3];
    uint8_t code0;  // bit 1 is the GP0 semi-transparency bit
    uint16_t textureId;
    uint16_t clutIndex;
    TexelCoord uv0;
    uint16_t clut;
    uint8_t color1[3];
    uint8_t code1;
    TexelCoord uv1;
    uint16_t tpage;
    uint8_t color2[3];
    uint8_t code2;
    TexelCoord uv2;
    int8_t depthBias;
    uint8_t faceFlags;
    uint8_t color3[3];
    uint8_t code3;
    TexelCoord uv3;
    uint16_t scroll;  // kScrolls: the TV picture's uvs move
};
static_assert(sizeof(TexturedQuad) == 36);

// GP0 0x30 and 0x38 packets without their tag, copied from the file; nothing
// draws them.
struct GouraudTriangle {
    uint32_t words[6];
};
struct GouraudQuad {
    uint32_t words[8];
};
static_assert(sizeof(GouraudTriangle) == 24 && sizeof(GouraudQuad) == 32);

struct Mesh {
    static constexpr uint16_t kHasNormals = 0x1;
    static constexpr uint16_t kHasJointGroups = 0x2;
    static constexpr uint16_t kNoJoint = 255;

    StringHash name;
    uint16_t flags = 0;
    int32_t gouraudTriangleCount = 0;
    int32_t gouraudQuadCount = 0;
    int32_t texturedTriangleCount = 0;
    int32_t texturedQuadCount = 0;
    // The joint the whole mesh moves with; kNoJoint with a joint group list.
    uint16_t joint = 0;
    // Groups {joint, count n, n vertex indices} of a mesh moved by several joints.
    eastl::vector<uint16_t> jointGroups;
    // One per face corner: three per textured triangle, then four per
    // textured quad, then the gouraud faces' corners.
    eastl::vector<ShortVector> vertices;
    eastl::vector<GouraudTriangle> gouraudTriangles;
    eastl::vector<GouraudQuad> gouraudQuads;
    eastl::vector<TexturedTriangle> texturedTriangles;
    eastl::vector<TexturedQuad> texturedQuads;
    // One per textured face when kHasNormals is set.
    eastl::vector<ShortVector> normals;
    // The level's grid partition of this mesh, -1 when none.
    int32_t gridPartition = -1;

    // The first corner of textured quad `quad` in `vertices`.
    size_t quadVertexStart(size_t quad) const { return size_t(texturedTriangleCount) * 3 + quad * 4; }
};
