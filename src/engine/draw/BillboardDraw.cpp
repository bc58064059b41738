// Camera-facing quads in the 3D scene: the level's billboards and the game's
// particles. Each is built in world space from the camera's right and up
// axes, projected corner by corner, sorted by its average depth and coloured
// by the fog state. Nothing is taken from the arena until a quad is known to
// be drawn.
#include "BlobShadow.h"
#include <engine/view/Camera.h>
#include <engine/view/Fog.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <engine/view/GteLoad.h>
#include "MeshFaces.h"
#include "ScreenBounds.h"

#include <pc/gte/Gte.h>

#include <algorithm>
#include <cstdlib>

using namespace gpuprim;

namespace {
// Farther than this on an axis is never drawn.
constexpr int64_t kAxisRange = 0x9FFF;
// Drawn up to one and a half times the squared far plane.
constexpr int64_t kRangeScale = 6144;
constexpr int32_t kDepthBias = 20;
constexpr int32_t kFogStartDepth = 2000;
constexpr uint32_t kNeutral = 0x808080;
// Narrow billboards deep in the fog become flat quads in the fog colour.
constexpr int32_t kFlatFogMaxWidth = 0x3FF;
constexpr uint8_t kFlatFogFloor = 0x40;
// Fogged standing billboards darken their base corners.
constexpr uint8_t kBaseShade = 0x40;
constexpr int32_t kShadowMaxDepth = 3999;
constexpr int32_t kHalf = 2048;

bool inRange(const psyqo::Vec3& a, const psyqo::Vec3& b, int64_t range) {
    return std::llabs(int64_t(a.x.raw()) - b.x.raw()) <= range && std::llabs(int64_t(a.y.raw()) - b.y.raw()) <= range &&
           std::llabs(int64_t(a.z.raw()) - b.z.raw()) <= range;
}

// What the shared steps leave for the colouring: the projected corners, the
// sort depth, the cue of corner 0 and the centre's view position.
struct ProjectedQuad {
    uint32_t xy[4];
    int32_t z;
    int16_t ir0;
    int32_t view[3];
};

// Culls, projects and depth-tests a camera-facing quad; false when nothing
// is to be drawn.
bool projectQuad(const Camera& camera, const psyqo::Vec3& centre, Fixed width, Fixed height, bool centred,
                 ProjectedQuad& out) {
    if (!inRange(centre, camera.position, kAxisRange)) return false;
    const int64_t limit = int64_t(farPlaneSquared) * kRangeScale / 4096;
    if (distanceSquared(centre, camera.position).raw() > limit) return false;

    gteSetVertex(1, centre - camera.position);
    gteRotate(1);
    out.view[0] = gte.IR[1];
    out.view[1] = gte.IR[2];
    out.view[2] = gte.IR[3];

    const Fixed halfWidth = width * Fixed::fromRaw(kHalf);
    const Fixed up = centred ? height * Fixed::fromRaw(kHalf) : height;
    const Matrix33& m = camera.rotation;
    const psyqo::Vec3 r = psyqo::Vec3::fromRaw(m.m[0], m.m[1], m.m[2]) * halfWidth;
    const psyqo::Vec3 u = psyqo::Vec3::fromRaw(-m.m[3], -m.m[4], -m.m[5]) * up;
    const psyqo::Vec3 corners[4] = {centre - r + u, centre + r + u, centred ? centre - r - u : centre - r,
                                    centred ? centre + r - u : centre + r};
    for (const psyqo::Vec3& c : corners)
        if (!inRange(c, camera.position, kGteShortRange)) return false;

    for (int i = 0; i < 4; ++i) {
        camera.project(corners[i], out.xy[i]);
        if (i == 0) out.ir0 = gte.IR[0];
    }
    if (isQuadOffScreen(out.xy[0], out.xy[1], out.xy[2], out.xy[3])) return false;
    gte.avsz4();
    if (gte.OTZ == 0) return false;
    out.z = gte.OTZ + kDepthBias;
    return true;
}

// The fog colour of a quad deep in depth-cue fog, or false when its own
// colour stands.
bool fogColour(const ProjectedQuad& q, uint32_t& colour) {
    if (currentFogDraw() != FogDraw::DepthCue || q.z <= kFogStartDepth) return false;
    const uint32_t cued = meshfaces::depthCue(kNeutral, q.ir0);
    colour = applyFogToColor(red(cued), green(cued), blue(cued));
    return true;
}

int32_t sortDepth(const ProjectedQuad& q) { return std::min(q.z, OrderingTable::kMaxDepth); }

uint32_t darkened(uint32_t c) {
    auto ch = [](uint8_t v) { return uint32_t(v > kBaseShade ? v - kBaseShade : 0); };
    return rgb(ch(red(c)), ch(green(c)), ch(blue(c)));
}

uint32_t floored(uint32_t c) {
    auto ch = [](uint8_t v) { return uint32_t(std::max(v, kFlatFogFloor)); };
    return rgb(ch(red(c)), ch(green(c)), ch(blue(c)));
}
}  // namespace

void Camera::drawBillboard(uint16_t tpage, uint16_t clut, const psyqo::Vec3& centre, Fixed width, Fixed height,
                           uint8_t u0, uint8_t v0, uint8_t u1, uint8_t v1, bool centred, uint32_t colour) const {
    ProjectedQuad q;
    if (!projectQuad(*this, centre, width, height, centred, q)) return;
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    OrderingTable& table = currentOrderingTable();
    const int32_t depth = sortDepth(q);

    uint32_t c[4] = {colour, colour, colour, colour};
    uint32_t fogged = 0;
    if (fogColour(q, fogged)) {
        if (width.raw() <= kFlatFogMaxWidth) {
            auto* p = arena.allocate<FlatQuad>();
            if (!p) return;
            p->body = {command(FlatQuad::kCode, floored(fogged)), q.xy[0], q.xy[1], q.xy[2], q.xy[3]};
            table.insert(&p->header, depth);
            return;
        }
        std::fill(c, c + 4, fogged);
    }
    if (fogEnabled && !centred) {
        c[2] = darkened(c[2]);
        c[3] = darkened(c[3]);
    }

    auto* p = arena.allocate<TexturedGouraudQuad>();
    if (!p) return;
    p->body = {command(TexturedGouraudQuad::kCode, c[0]),
               q.xy[0],
               texcoord(u0, v0, clut),
               c[1],
               q.xy[1],
               texcoord(u1, v0, tpage),
               c[2],
               q.xy[2],
               texcoord(u0, v1),
               c[3],
               q.xy[3],
               texcoord(u1, v1)};
    table.insert(&p->header, depth);

    if (!centred && fogDepthOffset != 0 && q.z <= kShadowMaxDepth) {
        gteLoadTranslation(q.view[0], q.view[1], q.view[2]);
        drawShadowDisc(int32_t(int64_t(width.raw()) * 1024 / 4096), kShadowDepthFromCentre);
        gteClearV0();
    }
}

void Camera::drawParticle(uint16_t tpage, uint16_t clut, const psyqo::Vec3& centre, Fixed width, Fixed height,
                          uint8_t u0, uint8_t v0, uint8_t u1, uint8_t v1, bool semiTransparent, uint32_t colour) const {
    ProjectedQuad q;
    if (!projectQuad(*this, centre, width, height, true, q)) return;
    uint32_t c = colour;
    fogColour(q, c);
    auto* p = currentPrimitiveBuffer().allocate<FlatTexturedQuad>();
    if (!p) return;
    p->body = {command(FlatTexturedQuad::kCode, c) | (semiTransparent ? kSemiTransparent : 0),
               q.xy[0],
               texcoord(u0, v0, clut),
               q.xy[1],
               texcoord(u1, v0, tpage),
               q.xy[2],
               texcoord(u0, v1),
               q.xy[3],
               texcoord(u1, v1)};
    currentOrderingTable().insert(&p->header, sortDepth(q));
}
