/*
 * Draws a flat, textured ground each frame as two layers of squares. drawSnowGround first draws a
 * 7 x 7 block of coarse squares around the player's square, culls them against the frustum planes
 * and sorts them all into the table's last slot. It then builds a triangle around the view with
 * groundViewTriangle, marks the fine cells inside it with GroundCells::mark, and draws each marked
 * cell at its own biased depth. GroundPainter turns each square into a fog-coloured quad and a
 * semi-transparent textured quad, whose colours are depth-cued in opposite directions. Corners are
 * projected relative to the eye, so the GTE must hold the camera rotation and no translation.
 */
#include "SnowGround.h"

#include <engine/draw/MeshFaces.h>
#include <engine/draw/ScreenBounds.h>
#include <engine/packets/OrderingTable.h>
#include <engine/packets/PacketGroup.h>
#include <engine/packets/PrimitiveBuffer.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/view/GteLoad.h>
#include <engine/vram/TextureInfo.h>
#include <pc/gte/Gte.h>

#include <algorithm>

namespace {

using gpuprim::command;
using gpuprim::kSemiTransparent;
using gpuprim::texcoord;
using meshfaces::depthCue;
using meshfaces::kFullCue;
using Fog = gpuprim::GouraudQuad;
using Snow = gpuprim::TexturedGouraudQuad;

// Side of one coarse square in world units, which is 8 fine cells of GroundCells::kCellSize (512).
constexpr int32_t kSquareSize = 4096;
// Coarse squares this many to each side of the player's square.
constexpr int32_t kCoarseReach = 3;
// The coarse layer lies behind everything else in the frame.
constexpr int32_t kCoarseSlot = OrderingTable::kMaxDepth;
// Fine cells sort this much farther than their own depth, so that what
// stands on the ground is drawn over it.
constexpr int32_t kFineDepthBias = 200;

// Looking down more steeply than this, the triangle starts well behind the
// camera and reaches farther.
constexpr Angle kSteepPitch = 358;
// Distances for groundViewTriangle: back moves the apex opposite the view direction, and reach is
// the length of both sides from the apex.
constexpr int32_t kSteepBack = 2 * 4096;
constexpr int32_t kSteepReach = 16384;
constexpr int32_t kBack = 819;
constexpr int32_t kReach = 13107;
// About 48.5 degrees to each side of the view direction.
constexpr Angle kHalfAngle = 276;

// Base colour that each corner's snow colour is depth-cued from.
constexpr uint32_t kSnowColour = 0x808080;

// Rounds toward negative infinity for b > 0, unlike C++ division: floorDiv(-1, 512) = -((1 + 511)
// / 512) = -1, floorDiv(-512, 512) = -1 and floorDiv(511, 512) = 0.
int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Rounds toward positive infinity through ceil(a/b) = -floor(-a/b): ceilDiv(513, 512) = 2 and
// ceilDiv(512, 512) = 1.
int32_t ceilDiv(int32_t a, int32_t b) { return -floorDiv(-a, b); }


// The 2D edge function of p against the edge a -> b.
int64_t edge(int32_t ax, int32_t az, int32_t bx, int32_t bz, int32_t px, int32_t pz) {
    // Twice the signed area of a, b and p, which is positive on one side of the edge, negative on
    // the other and zero on it; the 64-bit products keep differences of 32-bit coordinates from
    // overflowing.
    return int64_t(bx - ax) * (pz - az) - int64_t(bz - az) * (px - ax);
}

// The plane's normal dotted with a ground point, using only x and z because the point's y is 0;
// each product is scaled down by 4096, and the 64-bit sum is cut to its low 32 bits.
int32_t planeValue(const FrustumPlane& plane, int32_t x, int32_t z) {
    const int64_t sum = int64_t(plane.normal.x.raw()) * x / 4096 + int64_t(plane.normal.z.raw()) * z / 4096;
    return int32_t(uint32_t(uint64_t(sum)));
}

// Corner codes whose normal has x and z of the same sign test the square's
// main diagonal.
bool testsMainDiagonal(uint8_t cornerCode) {
    // Bit 0 of the code marks the normal's x as negative, and bit 2 marks its z.
    const bool xNegative = cornerCode & 1, zNegative = cornerCode & 4;
    return xNegative == zNegative;
}

// The last projected point lies so near the eye (or behind it) that the
// GTE's division overflows.
bool tooNearToProject() { return int32_t(gte.SZ[3]) * 2 <= int32_t(gte.H); }

// One ground square: world corners with x0 < x1 and z0 < z1, and the world y it lies at.
struct Square {
    int32_t x0, z0, x1, z1;
    int32_t height;
};

// Holds only references, so the view, arena and table must outlive it. Each draw relies on the GTE
// rotation and translation that drawSnowGround loaded.
class GroundPainter {
public:
    GroundPainter(const SnowGroundView& view, PrimitiveBuffer& arena, OrderingTable& table)
        : view(view), arena(arena), table(table) {}

    // Draws one square with a tile's texture; a slot of -1 sorts it by its
    // own depth. False when it was dropped.
    bool draw(const Square& s, const GroundTile& tile, int32_t slot) {
        const psyqo::Vec3& eye = view.camera.position;
        // Corners go in the order (x0,z0), (x1,z0), (x0,z1), (x1,z1), and both packets and
        // isQuadOffScreen receive them as points 0 to 3.
        const int32_t xs[4] = {s.x0, s.x1, s.x0, s.x1};
        const int32_t zs[4] = {s.z0, s.z0, s.z1, s.z1};
        uint32_t xy[4];
        int16_t ir0[4];
        for (int i = 0; i < 4; ++i) {
            // Each corner is moved into eye space by subtracting the camera position, because no
            // translation is loaded. The result is then narrowed to 16 bits, so every offset must
            // stay within ±32767 of the eye.
            gteSetVertex(0, int16_t(xs[i] - eye.x.raw()), int16_t(s.height - eye.y.raw()), int16_t(zs[i] - eye.z.raw()));
            gte.rtps();
            xy[i] = gteScreenXy(2);
            // After each projection, IR0 holds that corner's depth-cue factor, which is kept for
            // the colours below.
            ir0[i] = gte.IR[0];
            // A backdrop square reaching under or behind the eye would
            // project that corner to the screen's limits and smear itself,
            // dark, across everything behind the fine cells.
            if (slot == kCoarseSlot && tooNearToProject()) return false;
        }
        // A square whose four screen points are all off screen is dropped before any packet is
        // spent on it.
        if (isQuadOffScreen(xy[0], xy[1], xy[2], xy[3])) return false;
        if (slot < 0) {
            // For fine cells, the average of the four corner depths picks the slot. An average of
            // 0 is dropped. Otherwise the bias is added, so OTZ 900 becomes slot 1100, which is
            // kept only if it does not pass kMaxDepth.
            gte.avsz4();
            if (gte.OTZ == 0) return false;
            slot = gte.OTZ + kFineDepthBias;
            if (slot > OrderingTable::kMaxDepth) return false;
        }

        uint32_t snow[4], fog[4];
        for (int i = 0; i < 4; ++i) {
            // Snow fades out and fog fades in with depth: at each corner the two colours take the
            // complementary factors ir0 and kFullCue - ir0.
            snow[i] = depthCue(kSnowColour, ir0[i]);
            fog[i] = depthCue(fogOverlayColor, int16_t(kFullCue - ir0[i]));
        }
        // The palette goes in the first texture word and the page in the second, as the texcoord
        // calls below place them; the last two words carry coordinates only.
        const uint16_t clut = view.tileset.clut;
        const uint16_t page = view.tileset.tpage;
        // Both packets are taken from the arena as one group. If either does not fit, the square
        // is dropped and nothing is inserted.
        PacketGroup group(arena);
        Fog* under = group.add<Fog>();
        Snow* over = group.add<Snow>();
        if (!under || !over) return false;
        *under = {command(Fog::kCode, fog[0]), xy[0], fog[1], xy[1], fog[2], xy[2], fog[3], xy[3]};
        *over = {command(Snow::kCode, snow[0]) | kSemiTransparent,
                 xy[0],
                 texcoord(tile.u0, tile.v0, clut),
                 snow[1],
                 xy[1],
                 texcoord(tile.u1, tile.v0, page),
                 snow[2],
                 xy[2],
                 texcoord(tile.u0, tile.v1),
                 snow[3],
                 xy[3],
                 texcoord(tile.u1, tile.v1)};
        // Both packets go into the same slot, so the fog quad and the snow quad sort together.
        group.insert(table, slot);
        return true;
    }

private:
    const SnowGroundView& view;
    PrimitiveBuffer& arena;
    OrderingTable& table;
};

}  // namespace

GroundTriangle groundViewTriangle(int32_t cameraX, int32_t cameraZ, Angle yaw, Angle pitch) {
    // Pitch above kSteepPitch selects the farther pair of distances; only yaw orients the
    // triangle.
    const bool steep = pitch > kSteepPitch;
    const int32_t back = steep ? kSteepBack : kBack;
    const int32_t reach = steep ? kSteepReach : kReach;
    GroundTriangle t;
    // Subtracting moves the apex opposite the view direction, with the sine giving x and the
    // cosine giving z.
    t.x[0] = cameraX - Fixed::multiplyRaw(fixedSin(yaw), back);
    t.z[0] = cameraZ - Fixed::multiplyRaw(fixedCos(yaw), back);
    const Angle sides[2] = {Angle(yaw - kHalfAngle), Angle(yaw + kHalfAngle)};
    for (int i = 0; i < 2; ++i) {
        // Each side runs for reach from the apex, at kHalfAngle to either side of yaw.
        t.x[i + 1] = t.x[0] + Fixed::multiplyRaw(fixedSin(sides[i]), reach);
        t.z[i + 1] = t.z[0] + Fixed::multiplyRaw(fixedCos(sides[i]), reach);
    }
    return t;
}

void GroundCells::mark(const GroundTriangle& t) {
    // The box takes the floor of the smallest corner and the ceiling of the largest, so it covers
    // every cell the triangle touches and may reach one cell past the largest corner.
    minX = floorDiv(std::min({t.x[0], t.x[1], t.x[2]}), kCellSize);
    minZ = floorDiv(std::min({t.z[0], t.z[1], t.z[2]}), kCellSize);
    maxX = ceilDiv(std::max({t.x[0], t.x[1], t.x[2]}), kCellSize);
    maxZ = ceilDiv(std::max({t.z[0], t.z[1], t.z[2]}), kCellSize);
    // Clears the previous frame's marks, so cells the new loop skips carry no stale bits.
    bits.reset();
    int32_t cx[3], cz[3];
    for (int i = 0; i < 3; ++i) {
        // Corners are snapped to cell indices, so the edge test runs on whole-cell coordinates and
        // compares each cell's low corner.
        cx[i] = floorDiv(t.x[i], kCellSize);
        cz[i] = floorDiv(t.z[i], kCellSize);
    }
    // Only the last kSpan rows and columns, counted back from maxX and maxZ, fit in the mask. With
    // minX -10 and maxX 30 the loop starts at max(-10, -1) = -1, so cells -10 to -2 stay unmarked.
    for (int32_t z = std::max(minZ, maxZ - (kSpan - 1)); z <= maxZ; ++z)
        for (int32_t x = std::max(minX, maxX - (kSpan - 1)); x <= maxX; ++x) {
            const int64_t e0 = edge(cx[0], cz[0], cx[1], cz[1], x, z);
            const int64_t e1 = edge(cx[1], cz[1], cx[2], cz[2], x, z);
            const int64_t e2 = edge(cx[2], cz[2], cx[0], cz[0], x, z);
            // Accepting either all non-negative or all non-positive values makes the test
            // independent of the corners' winding, and allowing zero keeps cells that lie on an
            // edge.
            const bool inside = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
            // The bit index counts back from the box's far corner: cell (maxX, maxZ) is bit 0 and
            // cell (maxX - 31, maxZ - 31) is the last bit.
            if (inside) bits.set(size_t((maxX - x) * kSpan + (maxZ - z)));
        }
}

bool GroundCells::inSpan(int32_t x, int32_t z) const {
    // Both ends are checked because visible indexes bits by distance from maxX and maxZ, and a
    // cell below the mask would give an index past the end of the bitset.
    return x >= minX && z >= minZ && x <= maxX && z <= maxZ && maxX - x < kSpan && maxZ - z < kSpan;
}

bool GroundCells::visible(int32_t x, int32_t z) const {
    return inSpan(x, z) && bits.test(size_t((maxX - x) * kSpan + (maxZ - z)));
}

bool groundSquareOutside(const FrustumPlane (&planes)[4], int32_t x0, int32_t z0, int32_t x1, int32_t z1) {
    for (const FrustumPlane& plane : planes) {
        // The diagonal a plane tests depends on the signs of its normal's x and z. The square
        // counts as outside when the larger of the two tested corner values is below the plane's
        // distance.
        const bool main = testsMainDiagonal(plane.cornerCode);
        const int32_t a = planeValue(plane, main ? x0 : x1, z0);
        const int32_t b = planeValue(plane, main ? x1 : x0, z1);
        if (std::max(a, b) < plane.distance) return true;
    }
    return false;
}

GroundDrawCounts drawSnowGround(const SnowGroundView& view, GroundCells& cells, PrimitiveBuffer& arena,
                                OrderingTable& table) {
    GroundDrawCounts counts;
    // With no tiles nothing is drawn, and the GTE is left untouched.
    if (view.tiles.empty()) return counts;
    view.camera.loadRotation();
    // The translation is zero because GroundPainter subtracts the eye position from every corner
    // itself.
    gteLoadTranslation(0, 0, 0);
    GroundPainter painter(view, arena, table);

    const GroundTile& first = view.tiles.front();
    // Coarse squares are indexed around the player's square, not the camera's: with kCoarseReach 3
    // that gives 7 x 7 = 49 candidates, all drawn with the first tile at its height.
    const int32_t px = floorDiv(view.playerX, kSquareSize), pz = floorDiv(view.playerZ, kSquareSize);
    for (int32_t z = pz - kCoarseReach; z <= pz + kCoarseReach; ++z)
        for (int32_t x = px - kCoarseReach; x <= px + kCoarseReach; ++x) {
            const Square s{x * kSquareSize, z * kSquareSize, (x + 1) * kSquareSize, (z + 1) * kSquareSize,
                           first.height};
            // Frustum culling applies only to the coarse layer; fine cells are limited by the view
            // triangle instead.
            if (groundSquareOutside(frustumPlanes, s.x0, s.z0, s.x1, s.z1)) continue;
            if (painter.draw(s, first, kCoarseSlot)) ++counts.coarse;
        }

    const psyqo::Vec3& eye = view.camera.position;
    cells.mark(groundViewTriangle(eye.x.raw(), eye.z.raw(), view.camera.yaw, view.camera.pitch));
    const size_t tileCount = view.tiles.size();
    for (int32_t z = cells.minZ; z <= cells.maxZ; ++z)
        for (int32_t x = cells.minX; x <= cells.maxX; ++x) {
            if (!cells.visible(x, z)) continue;
            // Tiles alternate in a 2 x 2 pattern by cell parity. (x & 1) + 2 * (z & 1) is 0 to 3,
            // so x 5 and z -2 give 1. The modulo reuses tiles when fewer than four are given.
            const GroundTile& tile = view.tiles[size_t((x & 1) + 2 * (z & 1)) % tileCount];
            const int32_t size = GroundCells::kCellSize;
            const Square s{x * size, z * size, (x + 1) * size, (z + 1) * size, tile.height};
            // Slot -1 makes the painter sort the cell by its own biased depth.
            if (painter.draw(s, tile, -1)) ++counts.fine;
        }
    // Clears V0 last, which leaves the GTE in the state the header describes.
    gteClearV0();
    return counts;
}
