// One frame of a character's velocity against the level: the horizontal
// move, the ground below the feet (collision meshes, collider tops, block
// tops and the floor height) with step-up and snap, the edge landing, the
// ceiling, then walls, colliders and block sides pushing the collision sphere
// out, and the time in the air with its landing sound.
#include <characters/character/CharacterObject.h>

#include "CollisionMesh.h"

#include <engine/math/Collision.h>
#include <engine/math/SquareRoot.h>

#include <pc/Audio/SoundEffectVoices.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {
// Walkable ground faces up more steeply than about 45 degrees; ceilings face
// down; everything between is a wall.
constexpr int32_t kGroundNormalY = 2867;
constexpr int32_t kCeilingNormalY = -1638;
// Surfaces this far above the feet are stepped onto.
constexpr int32_t kStepUp = 327;
// A surface below the feet is snapped onto when its distance is at most this plus the frame's
// vertical travel: standing still that is 41, and falling with a travel of -30 leaves 11.
constexpr int32_t kSnapReach = 41;
// Rising faster than this accepts no ground.
constexpr int32_t kRising = 40;
// A grounded character standing still this near the ground keeps its height.
constexpr int32_t kStandingSlack = 40;
// Any ground candidate within this height of the feet rules out the edge landing, even one that
// was not accepted.
constexpr int32_t kEdgeNear = 410;
// The edge test uses the sphere radius scaled by 819/4096, about a fifth of it.
constexpr int32_t kEdgeSphereScale = 819;
// Air time above this, summed from dt, plays the landing sound on touchdown.
constexpr int32_t kLandingSoundAfter = 410;
constexpr uint16_t kLandingPitch = 4096;
constexpr uint16_t kLandingVolume = 4095;
// Directions of the vertical segment cast: down for ground and up for ceilings.
constexpr int32_t kDown = -4096;
constexpr int32_t kUp = 4096;

// v x dt / 4096 toward zero, in 64 bits.
int32_t travel(Fixed v, Fixed dt) { return int32_t(int64_t(v.raw()) * dt.raw() / 4096); }

// These three ranges split every normal Y, so each face passes exactly one of the filters.
bool isGround(int32_t normalY) { return normalY > kGroundNormalY; }
bool isCeiling(int32_t normalY) { return normalY < kCeilingNormalY; }
bool isWall(int32_t normalY) { return normalY >= kCeilingNormalY && normalY <= kGroundNormalY; }

psyqo::Vec3 normalOf(const ShortVector& n) { return psyqo::Vec3::fromRaw(n.x, n.y, n.z); }

// Casts a vertical segment from `from` through the triangle and returns the hit point and
// distance; the direction has zero x and z parts.
bool hitDown(const psyqo::Vec3& from, const CollisionTriangle& t, int32_t direction, psyqo::Vec3& hit, Fixed& distance) {
    return intersectSegmentTriangle(from, 0, direction, 0, t.k0.x.raw(), t.k0.y.raw(), t.k0.z.raw(), t.k1.x.raw(),
                                    t.k1.y.raw(), t.k1.z.raw(), t.k2.x.raw(), t.k2.y.raw(), t.k2.z.raw(), hit,
                                    distance);
}

// The bounds are inclusive, so a point on a box edge counts as inside; y is ignored.
bool insideXZ(const psyqo::Vec3& p, const psyqo::Vec3& min, const psyqo::Vec3& max) {
    return min.x <= p.x && p.x <= max.x && min.z <= p.z && p.z <= max.z;
}

// Which owner's local space ground results are kept in.
struct Space {
    psyqo::Vec3 origin;
    Angle yaw = 0;
    psyqo::Vec3 local(const psyqo::Vec3& p) const { return toLocalSpace(p, origin, yaw); }
    psyqo::Vec3 world(const psyqo::Vec3& p) const { return toWorldSpace(p, origin, yaw); }
};

// The face of a box collider that a sphere centre inside it leaves through.
enum class BoxFace { XMin, XMax, YBottom, YTop, ZMin, ZMax };

// a and b are the distances to the X min and max faces, top and bottom to the Y faces, zn and zp
// to the Z faces, and the choice is made against the smaller X distance first. Example: a 10, b 50
// and all others 100 gives mx 10, no other distance below it, and XMin. A tie between a and b goes
// to XMax.
BoxFace nearestFace(int32_t a, int32_t b, int32_t top, int32_t bottom, int32_t zn, int32_t zp) {
    const int32_t mx = std::min(a, b);
    auto viaZ = [&] { return zp > zn ? BoxFace::ZMin : BoxFace::ZMax; };
    auto viaBottom = [&] {
        if (bottom > zp) return viaZ();
        return bottom > zn ? BoxFace::ZMin : BoxFace::YBottom;
    };
    if (top < mx) {
        if (top > bottom) return viaBottom();
        if (top <= zp) return top > zn ? BoxFace::ZMin : BoxFace::YTop;
        return viaZ();
    }
    if (bottom < mx) return viaBottom();
    if (zp < mx) return viaZ();
    if (zn < mx) return BoxFace::ZMin;
    return a < b ? BoxFace::XMin : BoxFace::XMax;
}
}  // namespace

// Returns the grid cells that the sphere's XZ square covers in the object's space. divideXZ packs
// both cell coordinates into one value; the low 16 bits are taken as x and the high 16 bits as z.
ColliderSpan CharacterObject::getSphereCells(const GridPartition& grid, const psyqo::Vec3& objectPosition,
                                             Angle objectYaw) const {
    const psyqo::Vec3 local = toLocalSpace(sphereCentre, objectPosition, objectYaw);
    const Fixed r = sphereRadius;
    const uint32_t low = psyqo::Vec3{local.x - r, local.y, local.z - r}.divideXZ(grid.cellSize);
    const uint32_t high = psyqo::Vec3{local.x + r, local.y, local.z + r}.divideXZ(grid.cellSize);
    return {int16_t(low & 0xFFFF), int16_t(low >> 16), int16_t(high & 0xFFFF), int16_t(high >> 16)};
}

// Runs in a fixed order: reset the frame's ground and ceiling results, move horizontally, take the
// ground candidate from meshes, collider tops, block tops and the floor, settle the height or
// fall, then push out sideways and update the air time. Later stages read what earlier ones wrote.
void CharacterObject::moveAndCollide(const Level& level, Fixed dt, SoundHandle stepSound) {
    // The vertical velocity is read once here, before anything changes it; consider and the
    // landing logic use this copy.
    const int32_t vy = velocity.y.raw();
    // The previous frame's grounded state lets a character standing still keep its height below.
    const bool wasGrounded = grounded != 0;
    updateTransform();
    groundFound = 0;
    groundCollider = -1;
    ceilingFound = 0;
    lowestDistance = Fixed();
    ceilingObject = ceilingCollider = -1;
    // A candidate must be smaller than groundDistance, so starting at kNoGround lets the first one
    // in. It stays kNoGround when no surface was seen at all, which the edge test checks.
    groundDistance = Fixed::fromRaw(kNoGround);
    groundObject = -1;
    testCount = 0;

    // The horizontal move is applied before the ground search, so ground is looked for under where
    // the character ends up.
    position.x += Fixed::fromRaw(travel(velocity.x, dt));
    position.z += Fixed::fromRaw(travel(velocity.z, dt));
    updateTransform();
    const psyqo::Vec3 p = position;
    const int32_t snap = travel(velocity.y, dt) + kSnapReach;

    // The candidate rule: the nearest surface so far, stepped onto from
    // below, snapped onto from a little above, never while rising.
    auto consider = [&](int32_t u, const psyqo::Vec3& h) {
        // u is how far the surface lies below the feet: positive below, negative above.
        if (!(u < groundDistance.raw())) return false;
        if (u < 0) {
            // Surfaces more than kStepUp above the feet are never candidates; for example u = -400
            // is dropped.
            if (u < -kStepUp) return false;
            // The highest surface above the feet is kept apart in lowestHit, because settling the
            // height prefers it to the nearest surface.
            if (u < lowestDistance.raw()) {
                lowestDistance = Fixed::fromRaw(u);
                lowestHit = h;
            }
        }
        // The distance and hit are recorded even when false is returned, so a surface out of snap
        // reach still narrows later candidates and feeds the edge test.
        groundDistance = Fixed::fromRaw(u);
        groundHit = h;
        // Example: standing still, vy is 0 and snap is 41, so a surface 30 below (u 30) is
        // accepted, while one 60 below is recorded but not accepted.
        return vy <= kRising && (u <= 0 || u <= snap);
    };

    const bool hasObjects = !level.staticObjects.empty();
    CollisionMesh mesh;
    if (hasObjects) {
        for (size_t i = 0; i < level.staticObjects.size(); ++i) {
            const StaticObject& object = level.staticObjects[i];
            // bind re-points the one reused CollisionMesh and skips objects that have no collision
            // mesh.
            if (!mesh.bind(level, object)) continue;
            // The feet are taken into the object's local space, and hits and distances come back
            // in that space.
            const psyqo::Vec3 o = toLocalSpace(p, object.position, object.yaw);
            // Only the one cell under the feet is searched, and only faces that pass isGround.
            mesh.forEachFace(mesh.cellKeyOf(o), isGround, [&](const CollisionTriangle& t) {
                psyqo::Vec3 hit;
                Fixed distance;
                ++testCount;
                if (hitDown(o, t, kDown, hit, distance) && consider(distance.raw(), hit)) {
                    groundFound = 1;
                    groundObject = int32_t(i);
                    groundFace = t.face;
                    groundFaceIsTriangle = t.isTriangle;
                }
                // Returning false visits every face, so the nearest candidate wins.
                return false;
            });
        }
    }
    // Collider tops count as flat ground at boxMax.y, and only while the feet lie inside the box
    // in XZ.
    for (size_t i = 0; i < level.colliders.size(); ++i) {
        const Collider& collider = level.colliders[i];
        if (!collider.active) continue;
        const psyqo::Vec3 o = toLocalSpace(p, collider.position, collider.angle);
        if (!insideXZ(o, collider.boxMin, collider.boxMax)) continue;
        if (consider((o.y - collider.boxMax.y).raw(), {o.x, collider.boxMax.y, o.z})) {
            groundFound = 1;
            groundCollider = int32_t(i);
            // Clearing the object and face indices keeps the space lookup below on the collider's
            // frame.
            groundObject = groundFace = -1;
        }
    }
    if (hasObjects) {
        for (size_t i = 0; i < level.staticObjects.size(); ++i) {
            const StaticObject& object = level.staticObjects[i];
            // Block objects are read through their face lists instead of a collision mesh; a block
            // mesh index out of range skips the object.
            if (!object.isBlockObject() || object.blockMeshIndex >= level.blockMeshes.size()) continue;
            // The world-space bounds check rejects blocks that are not under the character before
            // any transform.
            if (!insideXZ(p, object.worldBounds.min, object.worldBounds.max)) continue;
            const psyqo::Vec3 o = toLocalSpace(p, object.position, object.yaw);
            const eastl::vector<BlockFace>& faces = level.blockMeshes[object.blockMeshIndex].faces;
            for (size_t f = 0; f < faces.size(); ++f) {
                // Face type 0 is the only type taken as ground here; corner 0 bounds it from above
                // and corner 3 from below in x and z.
                if (faces[f].faceType != 0) continue;
                const ShortVector c0 = faces[f].getCorner(0), c3 = faces[f].getCorner(3);
                if (!(c3.x <= o.x.raw() && o.x.raw() <= c0.x && c3.z <= o.z.raw() && o.z.raw() <= c0.z)) continue;
                ++testCount;
                // The height is corner 0's y, so the top is treated as flat.
                if (consider(o.y.raw() - c0.y, {o.x, Fixed::fromRaw(c0.y), o.z})) {
                    groundFound = 1;
                    groundObject = int32_t(i);
                    groundFace = int32_t(f);
                    groundFaceIsTriangle = 0;
                }
            }
        }
    }
    const psyqo::Vec3 floorHit{p.x, Fixed::fromRaw(level.floorHeight), p.z};
    const int32_t aboveFloor = int32_t(int64_t(p.y.raw()) - level.floorHeight);
    // Being below the floor while not rising forces the floor as the ground, overriding any
    // earlier candidate.
    if (p.y.raw() < level.floorHeight && vy <= 0) {
        groundFound = 1;
        groundDistance = Fixed::fromRaw(aboveFloor);
        groundHit = floorHit;
        groundObject = groundCollider = -1;
        // The floor is taken whatever was met before; a surface above the
        // feet recorded then lies in another object's space and must not be
        // stepped onto in world space.
        lowestDistance = Fixed();
    } else if (consider(aboveFloor, floorHit)) {
        groundFound = 1;
        groundObject = groundCollider = -1;
    }

    if (groundFound) {
        Space space;
        // The result goes back through the space of whichever owner gave the winning candidate;
        // the floor keeps the default Space, with zero origin and no yaw, since its hit is in
        // world space.
        if (groundObject >= 0) {
            const StaticObject& owner = level.staticObjects[size_t(groundObject)];
            space = {owner.position, owner.yaw};
        } else if (groundCollider >= 0) {
            const Collider& owner = level.colliders[size_t(groundCollider)];
            space = {owner.position, owner.angle};
        }
        psyqo::Vec3 o = space.local(p);
        // A surface above the feet within step reach lifts the character onto it, ahead of the
        // nearest surface.
        if (lowestDistance.raw() < 0) {
            o.y = lowestHit.y;
        } else {
            // A grounded character that is not moving horizontally and is within kStandingSlack of
            // the ground keeps its height instead of following small differences between faces.
            const bool standingStill = wasGrounded && std::abs(int64_t(o.y.raw()) - groundHit.y.raw()) <= kStandingSlack &&
                                       velocity.x.raw() == 0 && velocity.z.raw() == 0;
            if (!standingStill) o.y = groundHit.y;
        }
        position.y = space.world(o).y;
        grounded = 1;
        // A rising character that is grounded still checks for a ceiling, reaching as far as this
        // frame's vertical travel; a hit returns before the push-outs and the air-time update.
        if (vy > 0) {
            findCeiling(level, std::abs(travel(velocity.y, dt)));
            if (ceilingFound) return;
        }
    } else {
        // groundDistance below kNoGround means some surface was seen; if it is within kEdgeNear of
        // the feet, the edge landing is not tried.
        const bool nearSurface =
            groundDistance.raw() < kNoGround && std::abs(int64_t(p.y.raw()) - groundHit.y.raw()) < kEdgeNear;
        // Only a falling character in a level with static objects can land on an edge, and
        // position.y is left as it is then.
        if (vy < 0 && hasObjects && !nearSurface && landsOnEdge(level)) {
            grounded = 1;
        } else {
            grounded = 0;
            if (vy > 0) findCeiling(level, std::abs(travel(velocity.y, dt)));
            // The vertical move is applied only in the air; on grounded frames y comes from the
            // ground instead.
            position.y += Fixed::fromRaw(travel(velocity.y, dt));
            // A ceiling hit returns before the push-outs and the air-time update.
            if (ceilingFound) return;
        }
    }

    // The push-outs run after the height is settled: walls, then colliders, then block sides, each
    // starting from the position the one before left.
    pushOutOfWalls(level);
    pushOutOfColliders(level);
    pushOutOfBlockSides(level);

    // Landing clears the vertical velocity, and the sound plays only after an air time over
    // kLandingSoundAfter.
    if (grounded) {
        velocity.y = Fixed();
        if (airTime.raw() > kLandingSoundAfter) playSFX(stepSound, kLandingPitch, kLandingVolume, false);
        airTime = Fixed();
    } else {
        airTime += dt;
    }
}

// Tests a sphere of a fifth of the collision radius, around sphereCentre, against the ground faces
// in every cell the full-size sphere covers, and returns on the first hit in any object.
bool CharacterObject::landsOnEdge(const Level& level) {
    CollisionMesh mesh;
    const Fixed radius = Fixed::fromRaw(int32_t(int64_t(sphereRadius.raw()) * kEdgeSphereScale / 4096));
    for (const StaticObject& object : level.staticObjects) {
        if (!mesh.bind(level, object)) continue;
        const Sphere sphere{toLocalSpace(sphereCentre, object.position, object.yaw), radius};
        const Aabb box = sphereBounds(sphere);
        const ColliderSpan cells = getSphereCells(mesh.grid(), object.position, object.yaw);
        for (int32_t x = cells.x0; x <= cells.x1; ++x)
            for (int32_t z = cells.z0; z <= cells.z1; ++z) {
                const bool hit = mesh.forEachFace(GridPartition::cellKey(int16_t(x), int16_t(z)), isGround,
                                                  [&](const CollisionTriangle& t) {
                                                      return intersectSphereTriangle(sphere, box, t.k0, t.k1, t.k2,
                                                                                     normalOf(*t.normal))
                                                                 .hit != 0;
                                                  });
                if (hit) return true;
            }
    }
    return false;
}

// Looks up from the head point (position plus headHeight) through the ceiling faces of the cell
// above it and through the bottoms of active colliders. A hit must lie above the head and less
// than reach above it. Later hits overwrite earlier ones, so the last one found is kept. Example:
// with reach 50, a collider bottom 30 above the head is a hit and one 60 above is not.
void CharacterObject::findCeiling(const Level& level, int32_t reach) {
    const psyqo::Vec3 head{position.x, position.y + headHeight, position.z};
    CollisionMesh mesh;
    for (size_t i = 0; i < level.staticObjects.size(); ++i) {
        const StaticObject& object = level.staticObjects[i];
        if (!mesh.bind(level, object)) continue;
        const psyqo::Vec3 o = toLocalSpace(head, object.position, object.yaw);
        mesh.forEachFace(mesh.cellKeyOf(o), isCeiling, [&](const CollisionTriangle& t) {
            psyqo::Vec3 hit;
            Fixed distance;
            if (hitDown(o, t, kUp, hit, distance) && distance.raw() > 0 && (hit.y - o.y).raw() < reach) {
                ceilingFound = 1;
                ceilingHeight = hit.y;
                ceilingObject = int32_t(i);
            }
            return false;
        });
    }
    for (size_t i = 0; i < level.colliders.size(); ++i) {
        const Collider& collider = level.colliders[i];
        if (!collider.active) continue;
        const psyqo::Vec3 o = toLocalSpace(head, collider.position, collider.angle);
        if (!insideXZ(o, collider.boxMin, collider.boxMax)) continue;
        const int32_t d = (collider.boxMin.y - o.y).raw();
        if (d > 0 && d < reach) {
            ceilingFound = 1;
            ceilingHeight = collider.boxMin.y;
            // ceilingObject is set to -1 so the hit is read as a collider's, not a static
            // object's.
            ceilingObject = -1;
            ceilingCollider = int32_t(i);
        }
    }
}

// For each object with a collision mesh, tests the sphere against the wall faces in every cell it
// covers, starting from the centre as it was before any push. After each contact the local centre
// is moved, so later faces see the moved sphere. position is rewritten after each cell that moved
// it.
void CharacterObject::pushOutOfWalls(const Level& level) {
    updateTransform();
    wallPushed = 0;
    const psyqo::Vec3 start = sphereCentre;
    CollisionMesh mesh;
    for (size_t i = 0; i < level.staticObjects.size(); ++i) {
        const StaticObject& object = level.staticObjects[i];
        if (!mesh.bind(level, object)) continue;
        Sphere sphere{toLocalSpace(start, object.position, object.yaw), sphereRadius};
        const ColliderSpan cells = getSphereCells(mesh.grid(), object.position, object.yaw);
        for (int32_t x = cells.x0; x <= cells.x1; ++x)
            for (int32_t z = cells.z0; z <= cells.z1; ++z) {
                bool moved = false;
                mesh.forEachFace(GridPartition::cellKey(int16_t(x), int16_t(z)), isWall,
                                 [&](const CollisionTriangle& t) {
                                     const SphereContact contact = intersectSphereTriangle(
                                         sphere, sphereBounds(sphere), t.k0, t.k1, t.k2, normalOf(*t.normal));
                                     if (contact.hit) {
                                         // Only x and z of the push are applied, so walls never
                                         // move the character vertically.
                                         sphere.centre.x -= contact.push.x;
                                         sphere.centre.z -= contact.push.z;
                                         moved = true;
                                     }
                                     return false;
                                 });
                if (!moved) continue;
                // sphereOffset is subtracted to turn the sphere centre back into the character's
                // position.
                position = toWorldSpace(sphere.centre, object.position, object.yaw) - sphereOffset;
                wallPushed = 1;
                wallObject = int32_t(i);
            }
    }
}

// In each active collider's space, takes the point of the box closest to the sphere centre. A
// centre within the radius of that point is pushed away along the line from it, in XZ only.
// updateTransform after each push keeps sphereCentre current for the next collider.
void CharacterObject::pushOutOfColliders(const Level& level) {
    updateTransform();
    for (const Collider& collider : level.colliders) {
        if (!collider.active) continue;
        psyqo::Vec3 c = toLocalSpace(sphereCentre, collider.position, collider.angle);
        const int32_t r = sphereRadius.raw();
        const psyqo::Vec3& lo = collider.boxMin;
        const psyqo::Vec3& hi = collider.boxMax;
        const psyqo::Vec3 q{std::clamp(c.x, lo.x, hi.x), std::clamp(c.y, lo.y, hi.y), std::clamp(c.z, lo.z, hi.z)};
        const int32_t e = distanceSquared(c, q).raw();
        // The squared distance is compared with r squared, both on the 4096 scale; equal counts as
        // touching.
        if (int64_t(e) > int64_t(r) * r / 4096) continue;
        psyqo::Vec3 push;
        // The push length g is the radius minus the actual distance. Example: with r 400 and the
        // centre about 300 from the box, g is about 100 along the XZ of the direction.
        if (e >= 2) {
            const psyqo::Vec3 n = (c - q).normalized();
            const int32_t g = r - fixedSqrt(e, sqrtGuess(e));
            push.x = Fixed::fromRaw(int32_t(int64_t(n.x.raw()) * g / 4096));
            push.z = Fixed::fromRaw(int32_t(int64_t(n.z.raw()) * g / 4096));
        } else {
            const int32_t a = (c.x - lo.x).raw(), b = (hi.x - c.x).raw();
            const int32_t top = (hi.y - c.y).raw(), bottom = (c.y - lo.y).raw();
            const int32_t zn = (c.z - lo.z).raw(), zp = (hi.z - c.z).raw();
            auto out = [r](int32_t distance) { return Fixed::fromRaw(r + distance); };
            switch (nearestFace(a, b, top, bottom, zn, zp)) {
                case BoxFace::XMin: push.x = -out(a); break;
                case BoxFace::XMax: push.x = out(b); break;
                case BoxFace::YBottom: push.y = -out(bottom); break;
                case BoxFace::YTop: push.y = out(top); break;
                case BoxFace::ZMin: push.z = -out(zn); break;
                case BoxFace::ZMax: push.z = out(zp); break;
            }
        }
        // A zero push leaves the position and the other state untouched.
        if (push == psyqo::Vec3{}) continue;
        c += push;
        position = toWorldSpace(c, collider.position, collider.angle) - sphereOffset;
        updateTransform();
        wallPushed = 1;
    }
}

// Tests block side faces, types 2 to below kFaceTypeCount, as two triangles each with a fixed axis
// normal per type. Only blocks whose bounds overlap the sphere's box are examined, and the local
// centre is moved in XZ after each contact.
void CharacterObject::pushOutOfBlockSides(const Level& level) {
    // Side faces by type (2 to 5) and the way each faces.
    static const psyqo::Vec3 kSideNormals[4] = {psyqo::Vec3::fromRaw(4096, 0, 0), psyqo::Vec3::fromRaw(-4096, 0, 0),
                                                psyqo::Vec3::fromRaw(0, 0, -4096), psyqo::Vec3::fromRaw(0, 0, 4096)};
    // A face is skipped when its corner 0 lies kNear or more beyond the centre in x or z.
    constexpr int32_t kNear = 820;
    // For the overlap test, side faces are widened by kInset in x and z but not in y.
    constexpr int32_t kInset = 410;
    updateTransform();
    for (const StaticObject& object : level.staticObjects) {
        if (!object.isBlockObject() || object.blockMeshIndex >= level.blockMeshes.size()) continue;
        Sphere sphere{toLocalSpace(sphereCentre, object.position, object.yaw), sphereRadius};
        Aabb box = sphereBounds(sphere);
        const Aabb bounds{object.worldBounds.min - object.position, object.worldBounds.max - object.position};
        if (box.max.x < bounds.min.x || box.min.x > bounds.max.x || box.max.y < bounds.min.y ||
            box.min.y > bounds.max.y || box.max.z < bounds.min.z || box.min.z > bounds.max.z)
            continue;
        bool moved = false;
        for (const BlockFace& face : level.blockMeshes[object.blockMeshIndex].faces) {
            if (face.faceType <= 1 || face.faceType >= BlockFace::kFaceTypeCount) continue;
            const ShortVector c0 = face.getCorner(0);
            const int32_t cx = sphere.centre.x.raw(), cz = sphere.centre.z.raw();
            if (!(c0.x - cx < kNear && c0.z - cz < kNear)) continue;
            const ShortVector c3 = face.getCorner(3);
            // The box is recomputed for each face, since earlier faces may have moved the sphere.
            box = sphereBounds(sphere);
            const bool overlaps = box.min.x.raw() <= c0.x + kInset && c3.x - kInset <= box.max.x.raw() &&
                                  box.min.y.raw() <= c0.y && c3.y <= box.max.y.raw() &&
                                  box.min.z.raw() <= c0.z + kInset && c3.z - kInset <= box.max.z.raw();
            if (!overlaps) continue;
            auto v = [](const ShortVector& s) { return psyqo::Vec3::fromRaw(s.x, s.y, s.z); };
            const psyqo::Vec3 k0 = v(c0), k1 = v(face.getCorner(1)), k2 = v(face.getCorner(2)), k3 = v(c3);
            const psyqo::Vec3& normal = kSideNormals[face.faceType - 2];
            // The quad is split into k0,k1,k2 and k1,k3,k2, the same split the collision mesh
            // uses.
            for (const auto& [a, b, c] : {std::array{k0, k1, k2}, std::array{k1, k3, k2}}) {
                const SphereContact contact = intersectSphereTriangle(sphere, sphereBounds(sphere), a, b, c, normal);
                if (!contact.hit) continue;
                sphere.centre.x -= contact.push.x;
                sphere.centre.z -= contact.push.z;
                moved = true;
            }
        }
        if (!moved) continue;
        position = toWorldSpace(sphere.centre, object.position, object.yaw) - sphereOffset;
        // wallObject is set to -1 so the push is read as coming from a block side, not from a mesh
        // object.
        wallObject = -1;
        wallPushed = 1;
    }
}
