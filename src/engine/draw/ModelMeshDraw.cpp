/*
 * Draws a model mesh's textured triangles, then its quads, as textured Gouraud packets in one of
 * three compile-time styles. Each face is projected through the GTE, tested for its back side,
 * given an ordering-table index from its average depth plus its bias, shaded and linked. Drawing
 * also updates the shared statistics, which a character draw clears with resetMeshStatistics
 * before its parts.
 */
#include "ModelMeshDraw.h"

#include <engine/view/Fog.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/GteLoad.h>
#include "MeshFaces.h"

#include <pc/gte/Gte.h>

#include <algorithm>
#include <type_traits>

uint32_t meshNearestDepth = 0xFFFFF;
uint32_t meshFarthestDepth = 0;
int32_t meshNearestIr0 = 0;
MeshScreenBounds meshScreenBounds;

using namespace gpuprim;
using namespace meshfaces;

namespace {

// Above any index a face can be linked at, so the first face with a non-negative index always
// lowers it.
constexpr uint32_t kResetNearest = 0xFFFFF;

enum class Style { Flat, Fog, Lit };

// Reads MAC0 as the NCLIP just before left it. Lit: only a negative NCLIP on a single-sided face
// is dropped, whatever cullMode and semiTransparent say. Others: a zero NCLIP is always kept. For
// example, cullMode 1 with MAC0 = 200 marks a back face, which is dropped unless it is
// double-sided on an opaque part.
template <Style kStyle>
bool dropBackFace(uint8_t flags, uint8_t semiTransparent, uint8_t cullMode) {
    const int32_t mac0 = gte.MAC[0];
    const bool doubleSided = flags & FaceFlags::kDoubleSided;
    if (kStyle == Style::Lit) return mac0 < 0 && !doubleSided;
    if (mac0 == 0) return false;
    const bool back = mac0 < 0 ? cullMode != 1 : cullMode != 0;
    return back && !(doubleSided && semiTransparent == 0);
}

void widen(MeshScreenBounds& b, uint32_t xy) {
    b.minX = std::min(b.minX, xOf(xy));
    b.minY = std::min(b.minY, yOf(xy));
    b.maxX = std::max(b.maxX, xOf(xy));
    b.maxY = std::max(b.maxY, yOf(xy));
}

// Flat: the face colour tinted by the fog colour. Fog: depth-cued by the
// last vertex's IR0 pushed by the fog offset, then tinted. Lit: depth-cued
// per vertex, untinted.
template <Style kStyle, int N>
void shade(uint32_t (&colour)[N], const int16_t (&ir0)[N]) {
    // Taken once before the loop because each depthCue call rewrites IR0; the sum wraps modulo
    // 65536 and is read as signed.
    const int16_t cue = int16_t(uint16_t(gte.IR[0]) + uint16_t(fogDepthOffset));
    for (int i = 0; i < N; ++i) {
        uint32_t c = colour[i];
        if (kStyle == Style::Lit) {
            colour[i] = depthCue(c, ir0[i]);
            continue;
        }
        if (kStyle == Style::Fog) c = depthCue(c, cue);
        colour[i] = applyFogToColor(red(c), green(c), blue(c));
    }
}

// If the primitive buffer is full the face is dropped with no packet, no link and no statistics;
// index, not insertAt, feeds the statistics.
template <Style kStyle, class Face, int N>
void link(const Face& f, int32_t index, int32_t insertAt, uint32_t (&colour)[N], const uint32_t (&xy)[N],
          const int16_t (&ir0)[N], uint8_t semiTransparent) {
    using Body = std::conditional_t<N == 3, TexturedGouraudTriangle, TexturedGouraudQuad>;
    faceColours(f, colour);
    shade<kStyle>(colour, ir0);
    // Lit faces are always opaque; otherwise the part's flag or the face's B flag turns
    // semi-transparency on.
    const bool semi = kStyle != Style::Lit && (semiTransparent || (f.faceFlags & FaceFlags::kSemiTransparentB));
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    auto* p = arena.allocate<Body>();
    if (!p) return;
    fill(p->body, semi ? kSemiTransparent : 0, f, colour, xy, f.tpage);
    currentOrderingTable().insert(&p->header, insertAt);

    // Unsigned: a negative index never lowers the nearest depth and always
    // raises the farthest.
    const uint32_t depth = uint32_t(index);
    if (depth < meshNearestDepth) {
        meshNearestDepth = depth;
        if (kStyle == Style::Lit) meshNearestIr0 = ir0[0];
    }
    if (kStyle != Style::Lit) meshFarthestDepth = std::max(meshFarthestDepth, depth);
    if (kStyle == Style::Lit)
        for (uint32_t v : xy) widen(meshScreenBounds, v);
}

// RTPS leaves the screen position in SXY2 and the depth-cue factor in IR0.
void projectVertex(const ShortVector& v, int16_t& ir0, uint32_t& xy) {
    gteSetVertex(0, v);
    gte.rtps();
    ir0 = gte.IR[0];
    xy = gteScreenXy(2);
}

// The first three corners: lit faces need each corner's depth-cue factor,
// so they go one by one; the others go through the three-vertex transform.
template <Style kStyle>
void projectFirstThree(const ShortVector* v, int16_t* ir0, uint32_t* xy) {
    // Three RTPS leave SXY0..2 in the same order as one RTPT, so NCLIP reads the same corners in
    // every style.
    if (kStyle == Style::Lit) {
        for (int i = 0; i < 3; ++i) projectVertex(v[i], ir0[i], xy[i]);
    } else {
        for (int i = 0; i < 3; ++i) gteSetVertex(i, v[i]);
        gte.rtpt();
        for (int i = 0; i < 3; ++i) xy[i] = gteScreenXy(i);
    }
}

template <Style kStyle>
void triangle(const TexturedTriangle& f, const ShortVector* v, uint8_t semiTransparent, uint8_t cullMode) {
    int16_t ir0[3] = {};
    uint32_t xy[3];
    projectFirstThree<kStyle>(v, ir0, xy);
    gte.nclip();
    if (dropBackFace<kStyle>(f.faceFlags, semiTransparent, cullMode)) return;
    gte.avsz3();
    if (gte.OTZ == 0) return;
    // A negative biased index still draws at slot 0: OTZ 3 with depthBias -5 gives -2, linked at 0
    // while the statistics see 4294967294.
    const int32_t index = gte.OTZ + f.depthBias;
    if (index > OrderingTable::kMaxDepth) return;
    uint32_t colour[3];
    link<kStyle>(f, index, std::max(index, 0), colour, xy, ir0, semiTransparent);
}

template <Style kStyle>
void quad(const TexturedQuad& f, const ShortVector* v, uint8_t semiTransparent, uint8_t cullMode) {
    int16_t ir0[4] = {};
    uint32_t xy[4];
    projectFirstThree<kStyle>(v, ir0, xy);
    gte.nclip();
    if (dropBackFace<kStyle>(f.faceFlags, semiTransparent, cullMode)) return;
    // NCLIP reads the three corners just projected, so the fourth is projected only after the test
    // and only for a face that passes it.
    projectVertex(v[3], ir0[3], xy[3]);
    gte.avsz4();
    if (gte.OTZ == 0) return;
    const int32_t index = gte.OTZ + f.depthBias;
    // Unlike a triangle, a quad with a negative biased index is dropped.
    if (index < 0 || index > OrderingTable::kMaxDepth) return;
    uint32_t colour[4];
    link<kStyle>(f, index, index, colour, xy, ir0, semiTransparent);
}

template <Style kStyle>
void drawMesh(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent, uint8_t cullMode) {
    const FaceCounts n = drawableFaces(mesh, vertices.size());
    for (size_t k = 0; k < n.triangles; ++k)
        triangle<kStyle>(mesh.texturedTriangles[k], &vertices[3 * k], semiTransparent, cullMode);
    for (size_t k = 0; k < n.quads; ++k)
        quad<kStyle>(mesh.texturedQuads[k], &vertices[quadVertexStart(mesh, k)], semiTransparent, cullMode);
    gteClearV0();
}

}  // namespace

// meshNearestIr0 keeps its value; the box returns to its default, min 500 above max -500, which
// the overlay fog quad takes as empty.
void resetMeshStatistics(bool screenBounds) {
    meshNearestDepth = kResetNearest;
    meshFarthestDepth = 0;
    if (screenBounds) meshScreenBounds = MeshScreenBounds{};
}

void drawMeshFlat(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                  uint8_t cullMode) {
    drawMesh<Style::Flat>(mesh, vertices, semiTransparent, cullMode);
}

void drawMeshFog(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                 uint8_t cullMode) {
    drawMesh<Style::Fog>(mesh, vertices, semiTransparent, cullMode);
}

// The lit style ignores semi-transparency and cull mode, so zeros are passed.
void drawMeshLit(const Mesh& mesh, const eastl::vector<ShortVector>& vertices) {
    drawMesh<Style::Lit>(mesh, vertices, 0, 0);
}

void drawModelMesh(const Mesh& mesh, const eastl::vector<ShortVector>& vertices, uint8_t semiTransparent,
                   uint8_t cullMode) {
    switch (currentFogDraw()) {
        case FogDraw::Off: drawMeshFlat(mesh, vertices, semiTransparent, cullMode); break;
        case FogDraw::DepthCue: drawMeshFog(mesh, vertices, semiTransparent, cullMode); break;
        case FogDraw::Overlay: drawMeshLit(mesh, vertices); break;
    }
}
