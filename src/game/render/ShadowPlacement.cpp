/*
 * Places the player's blob shadow and keeps every shadow depth inside the ordering table's range.
 * On the ground the GTE turns a short forward offset by the player's rotation, so the shadow sits
 * a little ahead at full radius. In the air the radius shrinks in proportion to height until it
 * vanishes at 0.6 units, and the shadow stays below the player. The depth comes from the slots the
 * player's own faces used: the farthest slot on the ground, and the midpoint of the nearest and
 * farthest in the air.
 */
#include "ShadowPlacement.h"

#include <engine/packets/OrderingTable.h>
#include <engine/view/GteLoad.h>

namespace {
constexpr int32_t kPlayerRadius = 205;
constexpr int32_t kSnowmanRadius = 286;
constexpr int16_t kGroundForward = 33;
constexpr int32_t kBlockWorldLift = 70;
constexpr int64_t kVanishHeight = 2458;  // 0.6 units: the shadow is gone
constexpr int32_t kAirLift = 82;
}  // namespace

// Clamps to 1..kMaxDepth, so a slot of 0 or one past the table's end still lands in a usable slot.
int32_t shadowSlot(int64_t slot) {
    return int32_t(slot < 1 ? 1 : (slot > OrderingTable::kMaxDepth ? OrderingTable::kMaxDepth : slot));
}

int32_t npcShadowDepth(uint32_t farthest) { return shadowSlot(farthest); }

ShadowPlacement playerShadow(const Matrix33& rotation, const psyqo::Vec3& position, bool onGround,
                             Fixed heightAboveGround, bool transformed, bool blockWorld, uint32_t nearest,
                             uint32_t farthest) {
    const int32_t r = transformed ? kSnowmanRadius : kPlayerRadius;
    ShadowPlacement shadow;
    if (onGround) {
        gteLoadRotation(rotation);
        // The forward offset is loaded as vertex 0 and rotated. The rotated result is read from
        // IR1..IR3 and added to the position.
        gteSetVertex(0, 0, 0, kGroundForward);
        gteRotate(0);
        gteClearV0();
        shadow.position = position + psyqo::Vec3::fromRaw(gte.IR[1], gte.IR[2], gte.IR[3]);
        shadow.radius = r;
        // In block worlds the shadow is pulled 70 slots toward the camera before clamping.
        shadow.depth = shadowSlot(int64_t(farthest) - (blockWorld ? kBlockWorldLift : 0));
        return shadow;
    }
    const int64_t h = heightAboveGround.raw();
    // |h| / 0.6 in 64 bits: heights past about 0.5 million units overflow 32.
    const int64_t q = (h < 0 ? -h : h) * 4096 / kVanishHeight;
    int64_t f = h < 0 ? -q : q;
    if (f > 4096) f = 4096;
    // For example, h = 0.3 units (raw 1229) gives f = 2048, and -205·2048/4096 truncates to -102,
    // so the player's radius is 103. A negative h makes f negative, which grows the radius
    // instead.
    shadow.radius = int32_t(r + (-int64_t(r) * f / 4096));
    // Lowers the shadow by the height above the ground and then adds kAirLift raw units.
    shadow.position = psyqo::Vec3::fromRaw(position.x.raw(), int32_t(position.y.raw() - h + kAirLift), position.z.raw());
    shadow.depth = shadowSlot((int64_t(nearest) + int64_t(farthest)) / 2);
    return shadow;
}
