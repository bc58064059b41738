// Near-face subdivision: a textured level face close to the camera is split
// at its edge midpoints into four faces of the same kind (one level) or
// sixteen (two levels), so the GPU's affine texturing bends less across it.
// New points are computed in model space and projected with the GTE, which
// must still hold the transform the face was projected with; thin seam
// triangles along the outer edges hide the cracks between neighbours.
#pragma once

#include <engine/model/Mesh.h>
#include <engine/packets/OrderingTable.h>
#include <engine/packets/PrimitiveBuffer.h>

#include <cstdint>

// The face being split and the routines' working storage. The caller fills
// the source fields and the screen positions its routine needs, then calls
// it; the routines overwrite the rest.
struct SubdivisionContext {
    // Where the screen positions of a quad's corners go in `screen` (the 3 x 3
    // grid of corners, edge midpoints and centre, row by row).
    static constexpr int kQuadCorner[4] = {0, 2, 6, 8};

    PrimitiveBuffer* primitives = nullptr;
    OrderingTable* orderingTable = nullptr;
    // The face's corners in model space (a triangle uses three), their
    // texture coordinates and 0x00BBGGRR colours.
    ShortVector corners[4];
    TexelCoord cornerUv[4];
    uint32_t cornerColor[4] = {};
    uint16_t texturePage = 0;
    uint16_t clut = 0;
    // Midpoints of the split being drawn: M01, M02, M12 of a triangle;
    // M01, M02, M13, M23 and the centre of a quad.
    ShortVector pointWork[5];
    TexelCoord uvWork[5];
    uint32_t colorWork[5] = {};
    // Packed screen positions: for a triangle its corners 0-2 then S01, S02,
    // S12; for a quad the 3 x 3 grid.
    uint32_t screen[9] = {};
    // Depth index of every piece, clamped to 0..4095 when inserted.
    int32_t depth = 0;
    // Non-zero: pieces are semi-transparent (seams never are).
    uint32_t semiTransparent = 0;
    // The two-level routines keep the caller's face here while `corners`
    // holds one quarter of it.
    ShortVector source[4];
    TexelCoord sourceUv[4];
    uint32_t sourceColor[4] = {};
};

// One level; the caller gives the corners' screen positions (screen[0..2]).
void drawSubdividedTriangle(SubdivisionContext& context);
// Two levels; the face in the source fields, no screen positions needed.
void drawSubdividedTriangleFine(SubdivisionContext& context);
// One level; the corners' screen positions at kQuadCorner.
void drawSubdividedQuad(SubdivisionContext& context);
// Two levels; the face in the source fields and corner 0's screen position
// in screen[0].
void drawSubdividedQuadFine(SubdivisionContext& context);

// The midpoint rules of the split: positions truncate toward zero, texture
// coordinates and colour channels are (a + b) >> 1.
ShortVector midpoint(const ShortVector& a, const ShortVector& b);
TexelCoord midpoint(TexelCoord a, TexelCoord b);
uint32_t midpointColor(uint32_t a, uint32_t b);
