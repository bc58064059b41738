/*
 * Splits a near level face at its edge midpoints and emits the pieces as textured Gouraud packets,
 * all at the context's single depth index. Each midpoint gets its position, UV and colour from the
 * midpoint rules, is projected by RTPT or RTPS through whatever transform the GTE holds, and is
 * read back from the screen FIFO into the context's screen slots. The one-level routines emit the
 * inner pieces, skipping those wholly off screen, and always emit one seam triangle per outer
 * edge. The two-level routines load each quarter of the source face into the corners and run the
 * one-level routine on it.
 */
#include "Subdivision.h"

#include <engine/packets/GpuPrimitives.h>
#include <engine/view/GteLoad.h>
#include "ScreenBounds.h"

#include <pc/gte/Gte.h>

#include <algorithm>

using namespace gpuprim;

namespace {

// Grid positions of a quad's points in `screen`.
enum QuadGrid { kS0 = 0, kS01 = 1, kS1 = 2, kS02 = 3, kSC = 4, kS13 = 5, kS2 = 6, kS23 = 7, kS3 = 8 };
// Triangle midpoints in `screen`.
enum TriangleScreen { kT01 = 3, kT02 = 4, kT12 = 5 };
// Midpoints in the work arrays.
enum Work { kM01 = 0, kM02 = 1, kM12 = 2, kM13 = 2, kM23 = 3, kMC = 4 };

// One point of a piece: where it lands and what it carries.
struct PiecePoint {
    uint32_t xy;
    TexelCoord uv;
    uint32_t colour;
};

// A corner takes its screen position from `screen` but its UV and colour from the corner arrays;
// mid takes them from the work arrays.
PiecePoint corner(const SubdivisionContext& c, int i, int screen) {
    return {c.screen[screen], c.cornerUv[i], c.cornerColor[i]};
}
PiecePoint mid(const SubdivisionContext& c, int work, int screen) {
    return {c.screen[screen], c.uvWork[work], c.colorWork[work]};
}

int32_t pieceDepth(const SubdivisionContext& c) { return std::clamp(c.depth, 0, OrderingTable::kMaxDepth); }

// A seam is drawn whatever it covers and never semi-transparent.
void emitTriangle(SubdivisionContext& c, const PiecePoint& a, const PiecePoint& b, const PiecePoint& d, bool seam) {
    if (!seam && isTriangleOutsideView(a.xy, b.xy, d.xy)) return;
    auto* p = c.primitives->allocate<TexturedGouraudTriangle>();
    if (!p) return;
    const uint32_t semi = !seam && c.semiTransparent ? kSemiTransparent : 0;
    p->body = {command(TexturedGouraudTriangle::kCode, a.colour) | semi,
               a.xy,
               texcoord(a.uv.u, a.uv.v, c.clut),
               b.colour,
               b.xy,
               texcoord(b.uv.u, b.uv.v, c.texturePage),
               d.colour,
               d.xy,
               texcoord(d.uv.u, d.uv.v)};
    c.orderingTable->insert(&p->header, pieceDepth(c));
}

void emitQuad(SubdivisionContext& c, const PiecePoint& a, const PiecePoint& b, const PiecePoint& d,
              const PiecePoint& e) {
    if (isQuadOffScreen(a.xy, b.xy, d.xy, e.xy)) return;
    auto* p = c.primitives->allocate<TexturedGouraudQuad>();
    if (!p) return;
    const uint32_t semi = c.semiTransparent ? kSemiTransparent : 0;
    p->body = {command(TexturedGouraudQuad::kCode, a.colour) | semi,
               a.xy,
               texcoord(a.uv.u, a.uv.v, c.clut),
               b.colour,
               b.xy,
               texcoord(b.uv.u, b.uv.v, c.texturePage),
               d.colour,
               d.xy,
               texcoord(d.uv.u, d.uv.v),
               e.colour,
               e.xy,
               texcoord(e.uv.u, e.uv.v)};
    c.orderingTable->insert(&p->header, pieceDepth(c));
}

// The three work arrays share one slot index; triangle M12 and quad M13 both use slot 2, as a
// split uses only one of them.
void makeMidpoint(SubdivisionContext& c, int work, int a, int b) {
    c.pointWork[work] = midpoint(c.corners[a], c.corners[b]);
    c.uvWork[work] = midpoint(c.cornerUv[a], c.cornerUv[b]);
    c.colorWork[work] = midpointColor(c.cornerColor[a], c.cornerColor[b]);
}

// Source point i, or source midpoint of a and b, as a corner of a quarter.
struct FacePoint {
    ShortVector position;
    TexelCoord uv;
    uint32_t colour;
};
FacePoint sourcePoint(const SubdivisionContext& c, int i) { return {c.source[i], c.sourceUv[i], c.sourceColor[i]}; }
FacePoint sourceMidpoint(const SubdivisionContext& c, int a, int b) {
    return {midpoint(c.source[a], c.source[b]), midpoint(c.sourceUv[a], c.sourceUv[b]),
            midpointColor(c.sourceColor[a], c.sourceColor[b])};
}
void setCorner(SubdivisionContext& c, int i, const FacePoint& p) {
    c.corners[i] = p.position;
    c.cornerUv[i] = p.uv;
    c.cornerColor[i] = p.colour;
}
// One RTPT; results are read with gteScreenXy(0), (1), (2) in argument order.
void projectMidpoints(const ShortVector& a, const ShortVector& b, const ShortVector& d) {
    gteSetVertex(0, a);
    gteSetVertex(1, b);
    gteSetVertex(2, d);
    gte.rtpt();
}
// RTPS pushes its result into SXY2, so callers read gteScreenXy(2).
void projectOne(const ShortVector& a) {
    gteSetVertex(0, a);
    gte.rtps();
}

}  // namespace

// Integer division truncates toward zero: x = -3 and 0 give -1, where a shift would give -2; the
// sum is an int, so it cannot overflow.
ShortVector midpoint(const ShortVector& a, const ShortVector& b) {
    return {int16_t((a.x + b.x) / 2), int16_t((a.y + b.y) / 2), int16_t((a.z + b.z) / 2)};
}

// The bytes are summed as int, so 250 and 254 give 252 with no wrap.
TexelCoord midpoint(TexelCoord a, TexelCoord b) { return {uint8_t((a.u + b.u) >> 1), uint8_t((a.v + b.v) >> 1)}; }

// Each channel is averaged on its own: reds 255 and 0 give 127.
uint32_t midpointColor(uint32_t a, uint32_t b) {
    return rgb((red(a) + red(b)) >> 1, (green(a) + green(b)) >> 1, (blue(a) + blue(b)) >> 1);
}

// Needs screen[0..2] from the caller; the midpoints' projections go to slots 3..5 and the rest of
// `screen` is untouched.
void drawSubdividedTriangle(SubdivisionContext& c) {
    makeMidpoint(c, kM01, 0, 1);
    makeMidpoint(c, kM02, 0, 2);
    makeMidpoint(c, kM12, 1, 2);
    projectMidpoints(c.pointWork[kM01], c.pointWork[kM02], c.pointWork[kM12]);
    c.screen[kT01] = gteScreenXy(0);
    c.screen[kT02] = gteScreenXy(1);
    c.screen[kT12] = gteScreenXy(2);
    gteClearV0();

    const PiecePoint p0 = corner(c, 0, 0), p1 = corner(c, 1, 1), p2 = corner(c, 2, 2);
    const PiecePoint m01 = mid(c, kM01, kT01), m02 = mid(c, kM02, kT02), m12 = mid(c, kM12, kT12);
    // Inner quarters (corner 0, corner 1, corner 2, then the middle) alternate with one seam per
    // outer edge, each seam being the edge's two corners and its midpoint.
    emitTriangle(c, p0, m01, m02, false);
    emitTriangle(c, p1, p0, m01, true);
    emitTriangle(c, m01, p1, m12, false);
    emitTriangle(c, p2, p1, m12, true);
    emitTriangle(c, m02, m12, p2, false);
    emitTriangle(c, p0, p2, m02, true);
    emitTriangle(c, m01, m12, m02, false);
}

void drawSubdividedQuad(SubdivisionContext& c) {
    makeMidpoint(c, kM01, 0, 1);
    makeMidpoint(c, kM02, 0, 2);
    makeMidpoint(c, kM13, 1, 3);
    makeMidpoint(c, kM23, 2, 3);
    makeMidpoint(c, kMC, 0, 3);  // the centre lies on the diagonal
    // RTPT takes three points; M13 and M23 then take one RTPS each, read from SXY2 where the
    // newest result lands.
    projectMidpoints(c.pointWork[kM01], c.pointWork[kM02], c.pointWork[kMC]);
    c.screen[kS01] = gteScreenXy(0);
    c.screen[kS02] = gteScreenXy(1);
    c.screen[kSC] = gteScreenXy(2);
    projectOne(c.pointWork[kM13]);
    c.screen[kS13] = gteScreenXy(2);
    projectOne(c.pointWork[kM23]);
    c.screen[kS23] = gteScreenXy(2);
    gteClearV0();

    const PiecePoint p0 = corner(c, 0, kS0), p1 = corner(c, 1, kS1), p2 = corner(c, 2, kS2), p3 = corner(c, 3, kS3);
    const PiecePoint m01 = mid(c, kM01, kS01), m02 = mid(c, kM02, kS02), m13 = mid(c, kM13, kS13),
                     m23 = mid(c, kM23, kS23), mc = mid(c, kMC, kSC);
    // Four quarter quads, corners in the same order as the grid, each followed by the seam along
    // one outer edge: 0-1, 1-3, 3-2, 2-0.
    emitQuad(c, p0, m01, m02, mc);
    emitTriangle(c, p0, p1, m01, true);
    emitQuad(c, m01, p1, mc, m13);
    emitTriangle(c, p1, p3, m13, true);
    emitQuad(c, mc, m13, m23, p3);
    emitTriangle(c, p2, p3, m23, true);
    emitQuad(c, m02, mc, p2, m23);
    emitTriangle(c, p2, p0, m02, true);
}

// The source fields stay unchanged while each quarter is loaded into corners, projected by one
// RTPT into screen[0..2] and split again: 16 pieces and 12 seams in all.
void drawSubdividedTriangleFine(SubdivisionContext& c) {
    const FacePoint p0 = sourcePoint(c, 0), p1 = sourcePoint(c, 1), p2 = sourcePoint(c, 2);
    const FacePoint m01 = sourceMidpoint(c, 0, 1), m02 = sourceMidpoint(c, 0, 2), m12 = sourceMidpoint(c, 1, 2);
    const FacePoint quarters[4][3] = {{p0, m01, m02}, {m01, p1, m12}, {m02, m12, p2}, {m01, m12, m02}};
    for (const auto& q : quarters) {
        for (int i = 0; i < 3; ++i) setCorner(c, i, q[i]);
        projectMidpoints(c.corners[0], c.corners[1], c.corners[2]);
        for (int i = 0; i < 3; ++i) c.screen[i] = gteScreenXy(i);
        drawSubdividedTriangle(c);
    }
}

void drawSubdividedQuadFine(SubdivisionContext& c) {
    const FacePoint p0 = sourcePoint(c, 0), p1 = sourcePoint(c, 1), p2 = sourcePoint(c, 2), p3 = sourcePoint(c, 3);
    const FacePoint m01 = sourceMidpoint(c, 0, 1), m02 = sourceMidpoint(c, 0, 2), m13 = sourceMidpoint(c, 1, 3),
                    m23 = sourceMidpoint(c, 2, 3), mc = sourceMidpoint(c, 0, 3);
    const uint32_t s0 = c.screen[kS0];
    uint32_t s01 = 0, sc = 0;

    // Each quarter projects three of its corners with one RTPT; the fourth
    // is a point an earlier projection placed.
    auto quarter = [&](const FacePoint& a, const FacePoint& b, const FacePoint& d, const FacePoint& e, int known,
                       uint32_t knownXy) {
        const FacePoint points[4] = {a, b, d, e};
        for (int i = 0; i < 4; ++i) setCorner(c, i, points[i]);
        // The three corner indices other than known, in order: known 1 gives 0, 2, 3.
        int projected[3];
        for (int i = 0, n = 0; i < 4; ++i)
            if (i != known) projected[n++] = i;
        projectMidpoints(c.corners[projected[0]], c.corners[projected[1]], c.corners[projected[2]]);
        // RTPT slot n holds corner projected[n], stored at that corner's grid position.
        for (int n = 0; n < 3; ++n) c.screen[SubdivisionContext::kQuadCorner[projected[n]]] = gteScreenXy(n);
        c.screen[SubdivisionContext::kQuadCorner[known]] = knownXy;
    };

    // The first quarter places M01 at kS1 and the centre at kS3; both are saved before the next
    // quarter rewrites the grid corners, and supply the known corner of the other three.
    quarter(p0, m01, m02, mc, 0, s0);
    s01 = c.screen[kS1];
    sc = c.screen[kS3];
    drawSubdividedQuad(c);
    quarter(m01, p1, mc, m13, 0, s01);
    drawSubdividedQuad(c);
    quarter(mc, m13, m23, p3, 0, sc);
    drawSubdividedQuad(c);
    // Here the centre is this quarter's corner 1.
    quarter(m02, mc, p2, m23, 1, sc);
    drawSubdividedQuad(c);
}
