// What the mesh draws share: walking a mesh's textured faces in step with a
// vertex array that may be shorter than the faces need, face colours with
// and without the GTE's depth cue, and filling polygon packets from a face.
#pragma once

#include <engine/packets/GpuPrimitives.h>
#include <engine/model/Mesh.h>

#include <pc/gte/Gte.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace meshfaces {

// IR0 of a full depth cue: the colour becomes the far colour.
inline constexpr int16_t kFullCue = 4096;

inline constexpr uint8_t kSemiTriangleFlags = FaceFlags::kSemiTransparentA | FaceFlags::kSemiTransparentB;

// How many triangles and quads have all their vertices in an array of
// `vertexCount`: faces past the end of the vertex data are not drawn.
struct FaceCounts {
    size_t triangles = 0;
    size_t quads = 0;
};
inline FaceCounts drawableFaces(const Mesh& mesh, size_t vertexCount) {
    FaceCounts n;
    n.triangles = std::min(mesh.texturedTriangles.size(), vertexCount / 3);
    const size_t quadStart = mesh.texturedTriangles.size() * 3;
    if (n.triangles == mesh.texturedTriangles.size() && vertexCount > quadStart)
        n.quads = std::min(mesh.texturedQuads.size(), (vertexCount - quadStart) / 4);
    return n;
}
inline size_t quadVertexStart(const Mesh& mesh, size_t quad) { return mesh.texturedTriangles.size() * 3 + quad * 4; }

inline uint32_t colourOf(const uint8_t (&c)[3]) { return gpuprim::rgb(c[0], c[1], c[2]); }

// DPCS of a colour with a given IR0: the colour moved toward the GTE's far
// colour by ir0 / 4096.
inline uint32_t depthCue(uint32_t colour, int16_t ir0) {
    gte.RGBC = {gpuprim::red(colour), gpuprim::green(colour), gpuprim::blue(colour), 0};
    gte.IR[0] = ir0;
    gte.dpcs();
    const GteColor& out = gte.RGB[2];
    return gpuprim::rgb(out.r, out.g, out.b);
}

// A packet's words from a face: colours, screen positions, texture words.
inline void fill(gpuprim::TexturedGouraudTriangle& p, uint32_t commandFlags, const TexturedTriangle& f,
                 const uint32_t (&colour)[3], const uint32_t (&xy)[3], uint16_t tpage) {
    using namespace gpuprim;
    p = {command(TexturedGouraudTriangle::kCode, colour[0]) | commandFlags,
         xy[0],
         texcoord(f.uv0.u, f.uv0.v, f.clut),
         colour[1],
         xy[1],
         texcoord(f.uv1.u, f.uv1.v, tpage),
         colour[2],
         xy[2],
         texcoord(f.uv2.u, f.uv2.v)};
}
inline void fill(gpuprim::TexturedGouraudQuad& p, uint32_t commandFlags, const TexturedQuad& f,
                 const uint32_t (&colour)[4], const uint32_t (&xy)[4], uint16_t tpage) {
    using namespace gpuprim;
    p = {command(TexturedGouraudQuad::kCode, colour[0]) | commandFlags,
         xy[0],
         texcoord(f.uv0.u, f.uv0.v, f.clut),
         colour[1],
         xy[1],
         texcoord(f.uv1.u, f.uv1.v, tpage),
         colour[2],
         xy[2],
         texcoord(f.uv2.u, f.uv2.v),
         colour[3],
         xy[3],
         texcoord(f.uv3.u, f.uv3.v)};
}

inline void faceColours(const TexturedTriangle& f, uint32_t (&out)[3]) {
    out[0] = colourOf(f.color0);
    out[1] = colourOf(f.color1);
    out[2] = colourOf(f.color2);
}
inline void faceColours(const TexturedQuad& f, uint32_t (&out)[4]) {
    out[0] = colourOf(f.color0);
    out[1] = colourOf(f.color1);
    out[2] = colourOf(f.color2);
    out[3] = colourOf(f.color3);
}

inline void faceUvs(const TexturedTriangle& f, TexelCoord (&out)[3]) {
    out[0] = f.uv0;
    out[1] = f.uv1;
    out[2] = f.uv2;
}
inline void faceUvs(const TexturedQuad& f, TexelCoord (&out)[4]) {
    out[0] = f.uv0;
    out[1] = f.uv1;
    out[2] = f.uv2;
    out[3] = f.uv3;
}

}  // namespace meshfaces
