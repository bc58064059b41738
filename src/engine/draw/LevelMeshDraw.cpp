/*
 * Draws one level mesh part in the mode currentFogDraw picks: no fog, depth-cue fog on the face
 * colours, or an overlay that pairs faces with untextured fog polygons. The first two modes walk
 * triangles, then quads, each in two passes with faces lacking the near-pass flag first. Near-pass
 * faces close enough go to the subdivision routines through one shared context; the rest become a
 * single textured Gouraud primitive each. Every face is projected, back-face culled and inserted
 * into the ordering table at its average depth plus its own bias.
 */
#include "LevelMeshDraw.h"

#include <engine/view/Fog.h>
#include <engine/packets/FramePackets.h>
#include <engine/view/GteLoad.h>
#include "MeshFaces.h"
#include <engine/packets/PacketGroup.h>
#include "ScreenBounds.h"
#include "Subdivision.h"

#include <pc/gte/Gte.h>

#include <algorithm>
#include <type_traits>

using namespace gpuprim;
using namespace meshfaces;

namespace {

// Near-pass faces at this OTZ or nearer are subdivided; their pieces sort
// this much farther than the face would, and the two-level split is allowed
// up to the fine depth.
constexpr int32_t kSubdivideOtz = 1399;
// A near-pass face with OTZ 1200 and bias 0 is subdivided at depth 1300, which is above 999, so it
// gets the coarse split even when flagged for the fine one.
constexpr int32_t kSubdivisionDepthBias = 100;
constexpr int32_t kFineSubdivisionDepth = 999;
// First-pass quads whose corner 0 projects outside this band are dropped.
constexpr int16_t kGuardLeft = -255, kGuardRight = 575, kGuardTop = -127, kGuardBottom = 367;
// Overlay-mode quads flagged 0x08 take a weaker depth cue.
constexpr int16_t kWeakCueOffset = 750;

// First-pass quads also treat kQuadFlag08 as semi-transparent, while triangles and near-pass quads
// use kSemiTriangleFlags alone.
constexpr uint8_t kQuadFirstPassSemi = kSemiTriangleFlags | FaceFlags::kQuadFlag08;
// In the fogged first pass, a quad with either flag is cued corner by corner; otherwise every
// corner takes corner 3's cue.
constexpr uint8_t kPerVertexCue = FaceFlags::kQuadFlag08 | FaceFlags::kQuadFlag40;
// In the overlay mode, either flag selects the masked drawing.
constexpr uint8_t kMaskedFog = FaceFlags::kSemiTransparentB | FaceFlags::kQuadFlag40;

// One subdivision at a time: the routines work in this context.
SubdivisionContext subdivision;

// The frame's arena and ordering table, fetched once per mesh and passed to every face.
struct Frame {
    PrimitiveBuffer& arena;
    OrderingTable& table;
};

// Reads the nclip result left in MAC0, so it must follow gte.nclip(); double-sided faces are never
// culled.
bool backFace(uint8_t flags) { return gte.MAC[0] < 0 && !(flags & FaceFlags::kDoubleSided); }

// One rtpt for three vertices leaves a single IR0, which callers copy to every corner.
void projectTriangle(const ShortVector* v) {
    gteSetVertex(0, v[0]);
    gteSetVertex(1, v[1]);
    gteSetVertex(2, v[2]);
    gte.rtpt();
}

// Projects vertices one by one so that each keeps its own IR0.
void projectEach(const ShortVector* v, int count, int16_t* ir0, uint32_t* xy) {
    for (int i = 0; i < count; ++i) {
        gteSetVertex(0, v[i]);
        gte.rtps();
        ir0[i] = gte.IR[0];
        // Each rtps pushes the screen FIFO, so the newest position is in slot 2, and three calls
        // leave the vertices in slots 0 to 2 in order, as nclip expects.
        if (xy) xy[i] = gteScreenXy(2);
    }
}

// Loads the shared subdivision context with the face's corners, UVs and colours; the source copies
// are filled only for the fine split.
template <class Face, int N>
void fillContext(Frame& frame, const Face& f, const ShortVector* v, const uint32_t (&colour)[N], int32_t depth,
                 bool semi, bool fine) {
    SubdivisionContext& c = subdivision;
    c.primitives = &frame.arena;
    c.orderingTable = &frame.table;
    TexelCoord uv[N];
    faceUvs(f, uv);
    for (int i = 0; i < N; ++i) {
        c.corners[i] = v[i];
        c.cornerUv[i] = uv[i];
        c.cornerColor[i] = colour[i];
        if (fine) {
            c.source[i] = v[i];
            c.sourceUv[i] = uv[i];
            c.sourceColor[i] = colour[i];
        }
    }
    c.texturePage = f.tpage;
    c.clut = f.clut;
    c.depth = depth;
    c.semiTransparent = semi ? 1 : 0;
}

// Picks the triangle or quad primitive from N; when the arena has no room, the face is dropped.
template <class Face, int N>
void emit(Frame& frame, const Face& f, uint32_t commandFlags, const uint32_t (&colour)[N], const uint32_t (&xy)[N],
          int32_t index, uint16_t tpage) {
    using Body = std::conditional_t<N == 3, TexturedGouraudTriangle, TexturedGouraudQuad>;
    auto* p = frame.arena.allocate<Body>();
    if (!p) return;
    fill(p->body, commandFlags, f, colour, xy, tpage);
    frame.table.insert(&p->header, index);
}

// Fog off and depth-cue fog: the two passes over triangles.
template <bool kFog>
void levelTriangle(Frame& frame, const ModelPart& part, const TexturedTriangle& f, const ShortVector* v,
                   bool nearPass) {
    int16_t ir0[3];
    // Fogged near-pass faces project corner by corner so each corner keeps its own cue; otherwise
    // one rtpt serves all three.
    if (kFog && nearPass) {
        projectEach(v, 3, ir0, nullptr);
    } else {
        projectTriangle(v);
        ir0[0] = ir0[1] = ir0[2] = gte.IR[0];
    }
    const uint32_t xy[3] = {gteScreenXy(0), gteScreenXy(1), gteScreenXy(2)};
    if (isTriangleOutsideView(xy[0], xy[1], xy[2])) return;
    gte.nclip();
    if (backFace(f.faceFlags)) return;
    gte.avsz3();
    const int32_t otz = gte.OTZ;
    // An OTZ of 0 or an index beyond kMaxDepth drops the face; a negative index, from a negative
    // bias, is clamped to 0.
    if (otz == 0) return;
    int32_t index = otz + f.depthBias;
    if (index > OrderingTable::kMaxDepth) return;
    index = std::max(index, 0);

    const bool semi = part.semiTransparent || (f.faceFlags & kSemiTriangleFlags);
    uint32_t colour[3];
    faceColours(f, colour);
    if (kFog)
        for (int i = 0; i < 3; ++i) colour[i] = depthCue(colour[i], ir0[i]);

    if (nearPass && otz <= kSubdivideOtz) {
        const int32_t depth = index + kSubdivisionDepthBias;
        const bool fine = depth <= kFineSubdivisionDepth && (f.faceFlags & FaceFlags::kFineSubdivision);
        fillContext(frame, f, v, colour, depth, semi, fine);
        if (fine) {
            drawSubdividedTriangleFine(subdivision);
        } else {
            // Only the coarse split is given the projected screen positions.
            std::copy(xy, xy + 3, subdivision.screen);
            drawSubdividedTriangle(subdivision);
        }
        return;
    }
    emit(frame, f, semi ? kSemiTransparent : 0, colour, xy, index, f.tpage);
}

template <bool kFog>
void levelQuad(Frame& frame, const ModelPart& part, const TexturedQuad& f, const ShortVector* v, bool nearPass) {
    int16_t ir0[4];
    uint32_t xy[4];
    if (kFog && nearPass) {
        // Only the first three corners are projected here; corner 3 follows the back-face test in
        // both branches.
        projectEach(v, 3, ir0, xy);
    } else {
        projectTriangle(v);
        for (int i = 0; i < 3; ++i) xy[i] = gteScreenXy(i);
    }
    // In the first pass only corner 0 is tested against the guard band; x 600 or y -130 drops the
    // quad.
    if (!nearPass) {
        const int16_t x = xOf(xy[0]), y = yOf(xy[0]);
        if (x < kGuardLeft || x > kGuardRight || y < kGuardTop || y > kGuardBottom) return;
    }
    gte.nclip();
    if (backFace(f.faceFlags)) return;
    // Culling used corners 0 to 2; this rtps pushes corner 3, so SZ0 to SZ3 hold all four depths
    // for avsz4.
    gteSetVertex(0, v[3]);
    gte.rtps();
    xy[3] = gteScreenXy(2);
    ir0[3] = gte.IR[0];
    gte.avsz4();
    const int32_t otz = gte.OTZ;
    if (otz == 0) return;
    const int32_t index = otz + f.depthBias;
    // Unlike triangles, a quad whose biased index is negative is dropped rather than clamped.
    if (index < 0 || index > OrderingTable::kMaxDepth) return;
    // The off-screen test waits until all four corners are projected.
    if (isQuadOffScreen(xy[0], xy[1], xy[2], xy[3])) return;

    const bool semi = part.semiTransparent || (f.faceFlags & (nearPass ? kSemiTriangleFlags : kQuadFirstPassSemi));
    uint32_t colour[4];
    faceColours(f, colour);
    if (kFog) {
        if (!nearPass) {
            // Without per-corner cues, corners 0 to 2 take corner 3's IR0, since the single rtpt
            // left no usable values for them.
            if (f.faceFlags & kPerVertexCue)
                projectEach(v, 4, ir0, nullptr);
            else
                ir0[0] = ir0[1] = ir0[2] = ir0[3];
        }
        for (int i = 0; i < 4; ++i) colour[i] = depthCue(colour[i], ir0[i]);
    }

    if (nearPass && otz <= kSubdivideOtz) {
        const int32_t depth = index + kSubdivisionDepthBias;
        const bool fine = depth <= kFineSubdivisionDepth && (f.faceFlags & FaceFlags::kFineSubdivision);
        fillContext(frame, f, v, colour, depth, semi, fine);
        if (fine) {
            subdivision.screen[0] = xy[0];
            drawSubdividedQuadFine(subdivision);
        } else {
            // The coarse quad split takes the corners in kQuadCorner order; the fine one gets only
            // corner 0's screen position.
            for (int i = 0; i < 4; ++i) subdivision.screen[SubdivisionContext::kQuadCorner[i]] = xy[i];
            drawSubdividedQuad(subdivision);
        }
        return;
    }
    emit(frame, f, semi ? kSemiTransparent : 0, colour, xy, index, f.tpage);
}

template <bool kFog>
void drawLevelPasses(const ModelPart& part) {
    const Mesh& mesh = *part.mesh;
    // Triangle k uses vertices 3k to 3k+2, and quad k starts where quadVertexStart says.
    const FaceCounts n = drawableFaces(mesh, mesh.vertices.size());
    const ShortVector* vertices = mesh.vertices.data();
    Frame frame{currentPrimitiveBuffer(), currentOrderingTable()};
    // All first-pass triangles are handled before any near-pass ones, and quads follow the same
    // order.
    for (bool nearPass : {false, true})
        for (size_t k = 0; k < n.triangles; ++k) {
            const TexturedTriangle& f = mesh.texturedTriangles[k];
            if (bool(f.faceFlags & FaceFlags::kNearPass) == nearPass)
                levelTriangle<kFog>(frame, part, f, vertices + 3 * k, nearPass);
        }
    for (bool nearPass : {false, true})
        for (size_t k = 0; k < n.quads; ++k) {
            const TexturedQuad& f = mesh.texturedQuads[k];
            if (bool(f.faceFlags & FaceFlags::kNearPass) == nearPass)
                levelQuad<kFog>(frame, part, f, vertices + quadVertexStart(mesh, k), nearPass);
        }
    gteClearV0();
}

// The untextured fog polygon over a face's screen positions.
void fillFog(gpuprim::GouraudTriangle& p, uint32_t commandFlags, const uint32_t (&colour)[3], const uint32_t (&xy)[3]) {
    p = {command(gpuprim::GouraudTriangle::kCode, colour[0]) | commandFlags, xy[0], colour[1], xy[1], colour[2], xy[2]};
}
void fillFog(gpuprim::GouraudQuad& p, uint32_t commandFlags, const uint32_t (&colour)[4], const uint32_t (&xy)[4]) {
    p = {command(gpuprim::GouraudQuad::kCode, colour[0]) | commandFlags,
         xy[0],
         colour[1],
         xy[1],
         colour[2],
         xy[2],
         colour[3],
         xy[3]};
}

// Cues the fog colour by kFullCue minus each corner's IR0, the complement of the cue applied to
// the face's own colours.
void overlayFogColours(const int16_t* ir0, int count, uint32_t* out) {
    for (int i = 0; i < count; ++i) out[i] = depthCue(fogOverlayColor, int16_t(kFullCue - ir0[i]));
}

void overlayTriangle(Frame& frame, const TexturedTriangle& f, const ShortVector* v) {
    int16_t ir0[3];
    uint32_t xy[3];
    projectEach(v, 3, ir0, xy);
    gte.nclip();
    if (backFace(f.faceFlags)) return;
    gte.avsz3();
    if (gte.OTZ == 0) return;
    int32_t index = gte.OTZ + f.depthBias;
    if (index > OrderingTable::kMaxDepth) return;
    index = std::max(index, 0);

    uint32_t colour[3];
    faceColours(f, colour);
    for (int i = 0; i < 3; ++i) colour[i] = depthCue(colour[i], ir0[i]);
    uint32_t fog[3];
    overlayFogColours(ir0, 3, fog);

    PacketGroup group(frame.arena);
    if (f.faceFlags & kMaskedFog) {
        // The opaque face marks its pixels; the fog blends over them only.
        if (auto* face = group.add<TexturedGouraudTriangle>()) fill(*face, 0, f, colour, xy, f.tpage);
        // The mask words bracket only the fog polygon, and kMaskOff closes them inside the same
        // group, so nothing else draws with masking on.
        group.addWord(kMaskSetAndCheck);
        if (auto* g = group.add<gpuprim::GouraudTriangle>()) fillFog(*g, kSemiTransparent, fog, xy);
        group.addWord(kMaskOff);
    } else if (f.faceFlags & FaceFlags::kSemiTransparentA) {
        // Flag A triangles draw only the face, semi-transparent, with their page's blend switched
        // to subtract.
        const uint16_t page = gp0::DrawModeWord{f.tpage}.with(gp0::SemiTransparency::Subtract).raw;
        if (auto* face = group.add<TexturedGouraudTriangle>()) fill(*face, kSemiTransparent, f, colour, xy, page);
    } else {
        // The opaque fog polygon is added before the semi-transparent face in the same group.
        if (auto* g = group.add<gpuprim::GouraudTriangle>()) fillFog(*g, 0, fog, xy);
        if (auto* face = group.add<TexturedGouraudTriangle>()) fill(*face, kSemiTransparent, f, colour, xy, f.tpage);
    }
    group.insert(frame.table, index);
}

void overlayQuad(Frame& frame, const TexturedQuad& f, const ShortVector* v) {
    int16_t ir0[4];
    uint32_t xy[4];
    projectEach(v, 3, ir0, xy);
    gte.nclip();
    if (backFace(f.faceFlags)) return;
    // Corner 3 is projected only once the face survives culling, which completes the four depths
    // for avsz4.
    projectEach(v + 3, 1, ir0 + 3, xy + 3);
    gte.avsz4();
    if (gte.OTZ == 0) return;
    const int32_t index = gte.OTZ + f.depthBias;
    if (index < 0 || index > OrderingTable::kMaxDepth) return;

    uint32_t base[4], colour[4];
    faceColours(f, base);
    for (int i = 0; i < 4; ++i) colour[i] = depthCue(base[i], ir0[i]);
    uint32_t fog[4];
    overlayFogColours(ir0, 4, fog);

    PacketGroup group(frame.arena);
    if (f.faceFlags & kMaskedFog) {
        if (auto* face = group.add<TexturedGouraudQuad>()) fill(*face, 0, f, colour, xy, f.tpage);
        group.addWord(kMaskSetAndCheck);
        if (auto* g = group.add<gpuprim::GouraudQuad>()) fillFog(*g, kSemiTransparent, fog, xy);
        group.addWord(kMaskOff);
    } else if (f.faceFlags & FaceFlags::kQuadFlag08) {
        for (int i = 0; i < 4; ++i) colour[i] = depthCue(base[i], int16_t(ir0[i] - kWeakCueOffset));
        if (auto* face = group.add<TexturedGouraudQuad>()) fill(*face, kSemiTransparent, f, colour, xy, f.tpage);
    } else if (f.faceFlags & FaceFlags::kSemiTransparentA) {
        if (auto* face = group.add<TexturedGouraudQuad>()) fill(*face, kSemiTransparent, f, colour, xy, f.tpage);
    } else {
        if (auto* g = group.add<gpuprim::GouraudQuad>()) fillFog(*g, 0, fog, xy);
        if (auto* face = group.add<TexturedGouraudQuad>()) fill(*face, kSemiTransparent, f, colour, xy, f.tpage);
    }
    group.insert(frame.table, index);
}

}  // namespace

void drawLevelMesh(const ModelPart& part) {
    if (part.mesh) drawLevelPasses<false>(part);
}

void drawLevelMeshFog(const ModelPart& part) {
    if (part.mesh) drawLevelPasses<true>(part);
}

void drawLevelMeshFogOverlay(const ModelPart& part) {
    if (!part.mesh) return;
    const Mesh& mesh = *part.mesh;
    const FaceCounts n = drawableFaces(mesh, mesh.vertices.size());
    Frame frame{currentPrimitiveBuffer(), currentOrderingTable()};
    // The overlay mode has a single pass, with no near-pass split, no subdivision and no
    // screen-bounds test.
    for (size_t k = 0; k < n.triangles; ++k) overlayTriangle(frame, mesh.texturedTriangles[k], &mesh.vertices[3 * k]);
    for (size_t k = 0; k < n.quads; ++k)
        overlayQuad(frame, mesh.texturedQuads[k], &mesh.vertices[quadVertexStart(mesh, k)]);
    gteClearV0();
}

// Picks the routine for the current fog mode; each one draws nothing for a part without a mesh.
void drawLevelPart(const ModelPart& part) {
    switch (currentFogDraw()) {
        case FogDraw::Off: drawLevelMesh(part); break;
        case FogDraw::DepthCue: drawLevelMeshFog(part); break;
        case FogDraw::Overlay: drawLevelMeshFogOverlay(part); break;
    }
}
