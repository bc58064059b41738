/*
 * Draws a blob shadow as a fan of sixteen triangles around the origin of the transform the GTE
 * holds. Each triangle sits between a subtract and an add draw-mode word, so it darkens what lies
 * behind it. drawShadowDisc expects rotation and translation already loaded. Camera::drawShadow
 * loads the camera rotation, rotates the centre's offset from the camera, and makes that the
 * translation first.
 */
#include "BlobShadow.h"

#include <engine/view/Camera.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/view/GteLoad.h>
#include <engine/packets/PacketGroup.h>

#include <pc/gte/Gte.h>

using namespace gpuprim;

namespace {
constexpr int kSegments = 16;
constexpr Angle kSegmentAngle = 128;
constexpr uint32_t kCentreShade = 0x505050;
constexpr uint32_t kRimShade = 0;
// Subtract the shadow, then go back to additive blending.
constexpr gp0::DrawModeWord kModeSubtract = gp0::DrawModeWord{}.with(gp0::SemiTransparency::Subtract).dithered();
constexpr gp0::DrawModeWord kModeAdd = gp0::DrawModeWord{}.with(gp0::SemiTransparency::Add).dithered();
static_assert(kModeSubtract.raw == 0x240 && kModeAdd.raw == 0x220);
// Depth derived from the centre: nearer than this z, a small push back;
// beyond it, a large pull forward.
constexpr int32_t kNearShadowZ = 3000;
constexpr int32_t kNearShadowBias = 50;
constexpr int32_t kFarShadowBias = 600;

// Scales the radius by a 4096-based sine or cosine; radius 400 with trig 2048 gives 200.
int16_t rim(int32_t radius, int32_t trig) { return int16_t(int64_t(radius) * trig / 4096); }
}  // namespace

void drawShadowDisc(int32_t radius, int32_t depth) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    OrderingTable& table = currentOrderingTable();
    for (int i = 0; i < kSegments; ++i) {
        const Angle a = i * kSegmentAngle, b = a + kSegmentAngle;
        gteSetVertex(0, rim(radius, fixedSin(a)), 0, rim(radius, fixedCos(a)));
        gteSetVertex(1, rim(radius, fixedSin(b)), 0, rim(radius, fixedCos(b)));
        gteSetVertex(2, 0, 0, 0);
        gte.rtpt();
        gte.nclip();
        // Segments with a positive nclip value are skipped, so only one winding of the disc is
        // drawn.
        if (gte.MAC[0] > 0) continue;
        const uint32_t xy0 = gteScreenXy(0), xy1 = gteScreenXy(1), xy2 = gteScreenXy(2);

        // Projecting the origin alone leaves the centre's depth in SZ[3] for the derived index.
        gteClearV0();
        gte.rtps();
        int32_t index = depth;
        if (depth == kShadowDepthFromCentre) {
            const int32_t z = gte.SZ[3];
            // For example, z 2400 gives 800 - 50 = 750, and z 3600 gives 1200 - 600 = 600.
            index = z <= kNearShadowZ ? z / 3 - kNearShadowBias : z / 3 - kFarShadowBias;
        }
        if (index < 1 || index > OrderingTable::kMaxDepth) continue;

        // The mode words and the triangle go into one group at one depth, so the subtract mode
        // never drifts away from its triangle.
        PacketGroup group(arena);
        group.addWord(drawMode(kModeSubtract));
        if (auto* t = group.add<gpuprim::GouraudTriangle>())
            *t = {command(gpuprim::GouraudTriangle::kCode, kRimShade) | kSemiTransparent,
                  xy0,
                  kRimShade,
                  xy1,
                  kCentreShade,
                  xy2};
        group.addWord(drawMode(kModeAdd));
        group.insert(table, index);
    }
    gteClearV0();
}

void Camera::drawShadow(const psyqo::Vec3& centre, int32_t radius, int32_t depth) const {
    loadRotation();
    gteSetVertex(0, centre - position);
    gteRotate(0);
    gteTranslationFromIr();
    drawShadowDisc(radius, depth);
}
