/*
 * Draws a glow around each light within reach of the camera. The light's camera-space position is
 * loaded as the GTE translation and projected. Its colour is depth-cued for the centre. A fan of
 * 16 semi-transparent Gouraud triangles then runs from that centre colour to black at a rim whose
 * radius comes from the light's size and depth. A mode packet is inserted last at the fan's slot
 * so it is drawn before the fan; overlay fog adds mask words around it.
 */
#include "LightHalos.h"

#include "ScreenPackets.h"

#include <engine/level/LevelRecords.h>
#include <engine/math/Matrix33.h>
#include <engine/packets/PacketGroup.h>
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/view/GteLoad.h>

namespace {

constexpr int32_t kHaloReachSquared = 0x8000;  // 8.0: sqrt(8) units
constexpr int32_t kHaloSegments = 16;
constexpr int32_t kCentreSlotOffset = 355;
constexpr int32_t kFanSlotOffset = 555;

int32_t clampSlot(int32_t slot) { return slot < 0 ? 0 : (slot > OrderingTable::kMaxDepth ? OrderingTable::kMaxDepth : slot); }
int32_t minimum(int32_t a, int32_t b) { return a < b ? a : b; }

}  // namespace

// The radius is 1000 × n over the distance between d and 355, capped at 50; it is 50 when that
// distance is 0, and smaller sizes get tighter caps. For n = 20 and d = 455: 200 → 50. For n = 2
// and d = 1355: 2. For n = 2 and d = 455: 20 → 5.
int32_t haloRadius(int32_t n, int32_t d) {
    const int32_t gap = d - kCentreSlotOffset;
    int32_t e = 50;
    if (gap != 0) e = minimum(int32_t(int64_t(1000) * n / (gap < 0 ? -gap : gap)), 50);
    if (n <= 14) e = minimum(e, 25);
    if (n == 2) e = minimum(e, 5);
    if (n == 1) e = minimum(e, 3);
    return e;
}

void drawLightHalo(const Light& light, const Camera& camera) {
    if (distanceSquared(light.position, camera.position).raw() > kHaloReachSquared) return;
    psyqo::Vec3 v;
    Matrix33::transform(camera.rotation, light.position - camera.position, v);
    // Lights behind the camera are skipped.
    if (v.z.raw() < 0) return;
    // The light becomes the translation with V0 zero, so rtps projects the light's own position.
    gteLoadTranslation(v.x.raw(), v.y.raw(), v.z.raw());
    gteClearV0();
    gte.rtps();
    const uint32_t centre = gteScreenXy(2);
    // Lowers the depth-cue factor by 1000 before dpcs, so the centre colour is pulled toward the
    // far colour less than its depth alone would give.
    gte.IR[0] = int16_t(gte.IR[0] - 1000);
    gte.RGBC = {gpuprim::red(light.color), gpuprim::green(light.color), gpuprim::blue(light.color), 0};
    gte.dpcs();
    const uint32_t centreColour = gpuprim::rgb(gte.RGB[2].r, gte.RGB[2].g, gte.RGB[2].b);
    // Slots come from a third of the depth: the mask-off word goes at d - 355 and the fan at d -
    // 555, both clamped to the table. For SZ3 = 3000 that is slots 645 and 445.
    const int32_t d = gte.SZ[3] / 3;
    const int32_t n = screen::nearestWhole(light.size.raw());
    const int32_t e = haloRadius(n, d);

    OrderingTable& table = currentOrderingTable();
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    const bool overlayFog = fogMode == kFogOverlay;
    if (overlayFog) {
        PacketGroup maskOff(arena);
        maskOff.addWord(screen::kMaskOff);
        maskOff.insert(table, clampSlot(d - kCentreSlotOffset));
    }
    const int32_t slot = clampSlot(d - kFanSlotOffset);
    const int32_t cx = gpuprim::xOf(centre), cy = gpuprim::yOf(centre);
    // Rim point at angle theta and radius e around the centre; segments k and k + 1 share a rim
    // point.
    auto rim = [&](Angle theta) {
        return gpuprim::xy(cx + screen::nearestWhole(int64_t(e) * fixedSin(theta)),
                           cy + screen::nearestWhole(-int64_t(e) * fixedCos(theta)));
    };
    for (int32_t k = 0; k < kHaloSegments; ++k) {
        PacketGroup fan(arena);
        gpuprim::GouraudTriangle* t = fan.add<gpuprim::GouraudTriangle>();
        // When the arena runs out, the remaining segments and the mode packet are not inserted.
        if (!t) return;
        t->colour0 = gpuprim::command(gpuprim::GouraudTriangle::kCode, centreColour) | gpuprim::kSemiTransparent;
        t->xy0 = centre;
        // Black rim corners make each triangle fade from the centre colour to nothing at the edge.
        t->colour1 = 0;
        t->xy1 = rim(128 * k);
        t->colour2 = 0;
        t->xy2 = rim(128 * k + 128);
        fan.insert(table, slot);
    }
    // Inserted last, so drawn first at the slot: the additive mode (and, in
    // overlay fog, the mask bit) before the triangles.
    PacketGroup mode(arena);
    if (overlayFog) mode.addWord(screen::kMaskSet);
    mode.addWord(screen::kDrawModeDitheredAdditive);
    mode.insert(table, slot);
}
