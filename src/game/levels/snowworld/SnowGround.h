// The endless snow ground of the snow world, drawn by its script each frame
// from four small tiles: a coarse layer of 4096-unit squares around the
// player, behind everything, and over it a fine layer of 512-unit cells
// inside a triangle that covers what the camera sees, sorted by depth. Each
// square is an opaque fog-coloured quad with the snow texture blended over
// it, so the ground fades into the fog like the level's own faces.
#pragma once

#include <engine/math/Trigonometry.h>
#include <engine/view/ObjectCulling.h>

#include <EASTL/vector.h>

#include <bitset>
#include <cstdint>

struct Camera;
struct TextureInfo;
struct PrimitiveBuffer;
struct OrderingTable;

// One tile of the ground texture: its texel rectangle (corners included) and
// the world height it is laid at.
struct GroundTile {
    uint8_t u0 = 0;
    uint8_t v0 = 0;
    uint8_t u1 = 0;
    uint8_t v1 = 0;
    uint16_t spare = 255;
    int16_t height = 0;
};

// The triangle of the ground the fine layer covers, world x and z.
struct GroundTriangle {
    int32_t x[3] = {};
    int32_t z[3] = {};
};

// From the camera's ground position and angles: the apex just behind the
// camera and two corners about 48 degrees to each side of the view; looking
// steeply down (pitch above 358) it starts farther back and reaches farther.
GroundTriangle groundViewTriangle(int32_t cameraX, int32_t cameraZ, Angle yaw, Angle pitch);

// The 512-unit cells inside a ground triangle: the box of cells around it
// and a 32 x 32 mask of the cells nearest the box's far corner.
class GroundCells {
public:
    static constexpr int32_t kCellSize = 512;
    static constexpr int32_t kSpan = 32;

    // Rebuilds the box and the mask; a cell counts as inside when it lies
    // on an edge of the triangle (its corners taken to whole cells).
    void mark(const GroundTriangle& triangle);
    // Whether the cell was marked.
    bool visible(int32_t x, int32_t z) const;
    // Whether the cell lies within the 32 cells of the mask.
    bool inSpan(int32_t x, int32_t z) const;

    int32_t minX = 0, maxX = 0, minZ = 0, maxZ = 0;

private:
    std::bitset<kSpan * kSpan> bits;
};

// Whether a square of the ground (y 0) lies wholly outside one of the view
// planes: for each plane the two corners its normal picks are tested.
bool groundSquareOutside(const FrustumPlane (&planes)[4], int32_t x0, int32_t z0, int32_t x1, int32_t z1);

// What one ground draw put into the frame: squares, each two packets.
struct GroundDrawCounts {
    int32_t coarse = 0;
    int32_t fine = 0;
};

struct SnowGroundView {
    const Camera& camera;
    // The coarse layer is centred on the player.
    int32_t playerX;
    int32_t playerZ;
    const TextureInfo& tileset;
    const eastl::vector<GroundTile>& tiles;
};

// Draws both layers into the arena and the ordering table; leaves the GTE
// with the camera rotation, no translation and V0 zero.
GroundDrawCounts drawSnowGround(const SnowGroundView& view, GroundCells& cells, PrimitiveBuffer& arena,
                                OrderingTable& table);
