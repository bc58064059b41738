/*
 * Draws the block world's cube objects. Each object is first checked for distance and culling. The
 * camera rotation and the object's camera-space offset are then loaded into the GTE, so every face
 * projects straight from its local corners. A face is projected corner by corner with early exits
 * (off-screen first corner, back-facing, zero or too-deep depth, wholly off screen). Only then is
 * a Gouraud quad allocated in the current primitive buffer and inserted into the ordering table at
 * its average depth.
 */
#include "BlockFaces.h"

#include "ScreenPackets.h"

#include <engine/level/BlockMesh.h>
#include <engine/level/StaticObject.h>
#include <engine/math/Matrix33.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/view/GteLoad.h>
#include <engine/view/ObjectCulling.h>

namespace {

constexpr int32_t kBlockReach = 0xC000;
constexpr int32_t kTopFaceBias = 80;
constexpr uint8_t kTopFace = 0;

// True when the value survives a cast to int16_t; this selects the GTE path in
// `loadObjectTranslation`.
bool fits16(int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// TR = the object's offset from the camera, in camera space. Offsets beyond
// 16 bits (up to 0xC000 away) cannot go through the GTE's vector input, so
// they are rotated in 32-bit integer maths instead of wrapping.
void loadObjectTranslation(const psyqo::Vec3& offset, const Camera& camera) {
    // On this path the GTE rotates the offset with the rotation already loaded, so the camera
    // rotation must be in the GTE before the call.
    if (fits16(offset.x.raw()) && fits16(offset.y.raw()) && fits16(offset.z.raw())) {
        gteSetVertex(0, offset);
        gteRotate(0);
        gteTranslationFromIr();
        return;
    }
    psyqo::Vec3 v;
    Matrix33::transform(camera.rotation, offset, v);
    gteLoadTranslation(v.x.raw(), v.y.raw(), v.z.raw());
}

// Only the first corner is tested here, so a face whose first corner falls outside this window is
// dropped before its other three corners are projected.
bool firstCornerNearScreen(uint32_t xy) {
    const int16_t x = gpuprim::xOf(xy), y = gpuprim::yOf(xy);
    return x >= -255 && x <= 575 && y >= -127 && y <= 367;
}

// True only when all four corners lie beyond the same edge. A quad with corners on both sides of
// the screen is kept; one whose x values are -5, -3, -10 and -1 is dropped.
bool whollyOffScreen(const uint32_t (&xy)[4]) {
    bool left = true, right = true, above = true, below = true;
    for (uint32_t p : xy) {
        const int16_t x = gpuprim::xOf(p), y = gpuprim::yOf(p);
        left = left && x < 0;
        right = right && x > screen::kWidth - 1;
        above = above && y < 0;
        below = below && y > screen::kHeight - 1;
    }
    return left || right || above || below;
}

void drawFace(const BlockFace& face) {
    ShortVector corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = face.getCorner(i);
    uint32_t xy[4];
    int16_t ir0[4];
    // Keeps each corner's screen position and its IR0 depth-cue factor, which the fog pass below
    // reuses per corner.
    auto project = [&](int i) {
        gteSetVertex(0, corners[i]);
        gte.rtps();
        xy[i] = gteScreenXy(2);
        ir0[i] = int16_t(gte.IR[0]);
    };
    project(0);
    if (!firstCornerNearScreen(xy[0])) return;
    project(1);
    project(2);
    // The winding of the first three corners decides facing; a negative result drops the face
    // before the fourth corner is projected.
    gte.nclip();
    if (gte.MAC[0] < 0) return;
    project(3);
    gte.avsz4();
    if (gte.OTZ == 0) return;
    // Top faces are sorted 80 slots deeper; a top face at OTZ 300 goes to slot 380, and anything
    // past `kMaxDepth` is dropped.
    const int32_t slot = int32_t(gte.OTZ) + (face.faceType == kTopFace ? kTopFaceBias : 0);
    if (slot > OrderingTable::kMaxDepth) return;
    if (whollyOffScreen(xy)) return;

    gpuprim::Packet<gpuprim::GouraudQuad>* packet = currentPrimitiveBuffer().allocate<gpuprim::GouraudQuad>();
    if (!packet) return;
    const uint32_t colour = gpuprim::rgb(face.r, face.g, face.b);
    uint32_t* words = &packet->body.colour0;
    for (int i = 0; i < 4; ++i) {
        uint32_t c = colour;
        // In fog each corner is depth-cued with its own IR0 through dpcs, so the fog can vary
        // across one face.
        if (fogEnabled) {
            gte.RGBC = {face.r, face.g, face.b, 0};
            gte.IR[0] = ir0[i];
            gte.dpcs();
            c = gpuprim::rgb(gte.RGB[2].r, gte.RGB[2].g, gte.RGB[2].b);
        }
        // Colour and position words alternate, and only the first colour word carries the quad's
        // command code.
        words[2 * i] = i == 0 ? gpuprim::command(gpuprim::GouraudQuad::kCode, c) : c;
        words[2 * i + 1] = xy[i];
    }
    currentOrderingTable().insert(&packet->header, slot);
}

}  // namespace

void drawBlockObject(const StaticObject& object, const BlockMesh& mesh, const Camera& camera) {
    const psyqo::Vec3 offset = object.position - camera.position;
    // Only x and z are checked against the reach; height is not.
    if (std::abs(offset.x.raw()) > kBlockReach || std::abs(offset.z.raw()) > kBlockReach) return;
    if (cullObject(object, camera)) return;
    // Rotation is loaded before translation because the 16-bit path in `loadObjectTranslation`
    // rotates through the loaded matrix.
    camera.loadRotation();
    loadObjectTranslation(offset, camera);
    for (const BlockFace& face : mesh.faces) drawFace(face);
    gteClearV0();
}
