/*
 * Exercises the sphere, box, segment and triangle collision helpers with raw 4.12 fixed-point
 * values, where 4096 is one unit. Most tests build a table of cases and loop over it, tagging each
 * failure with the case name. Sphere-triangle tests go through hitFloor against one shared floor
 * triangle. A contact carries a hit flag, the touched point, a push vector and the normal. The
 * last test feeds near-flat and extreme inputs, and only checks that the calls finish.
 */
#include <engine/math/Collision.h>

#include <gtest/gtest.h>

#include <climits>

using psyqo::Vec3;

namespace {
// Raw constructors keep the expected values exact, so results can be compared bit for bit.
Vec3 vec3(int32_t x, int32_t y, int32_t z) { return Vec3::fromRaw(x, y, z); }
Sphere sphere(int32_t x, int32_t y, int32_t z, int32_t r) { return {vec3(x, y, z), Fixed::fromRaw(r)}; }

// A floor triangle on y = 0 with its unit normal up.
const Vec3 k0 = vec3(0, 0, 0), k1 = vec3(8192, 0, 0), k2 = vec3(0, 0, 8192), up = vec3(0, 4096, 0);

// Passing the sphere's own bounds means the broad-phase box never rejects the sphere.
// MissesAreAllZero passes a distant box to test that rejection on its own.
SphereContact hitFloor(const Sphere& s) { return intersectSphereTriangle(s, sphereBounds(s), k0, k1, k2, up); }
}  // namespace

// The box spans 0..4096 on each axis. A centre at x = 6144 is 2048 from the face, so radius 2048
// just touches, which counts as contact, and 2047 misses. The corner cases sit sqrt(3) × 1000 ≈
// 1732 and sqrt(3) × 1200 ≈ 2078 from the corner, against a radius of 1800.
TEST(Collision, SphereAgainstBox) {
    const Aabb box{vec3(0, 0, 0), vec3(4096, 4096, 4096)};
    struct Case {
        const char* name;
        Sphere s;
        bool touches;
    } cases[] = {
        {"centre inside, radius 0", sphere(100, 100, 100, 0), true},
        {"surface on a face", sphere(4096 + 2048, 2048, 2048, 2048), true},
        {"just short of a face", sphere(4096 + 2048, 2048, 2048, 2047), false},
        {"near a corner", sphere(-1000, -1000, -1000, 1800), true},
        {"beyond a corner", sphere(-1200, -1200, -1200, 1800), false},
    };
    for (const Case& c : cases) EXPECT_EQ(sphereIntersectsBox(c.s, box), c.touches) << c.name;
}

TEST(Collision, SphereBounds) {
    // Each axis spans the centre ± the radius: 100 ± 50 gives 50..150.
    const Aabb b = sphereBounds(sphere(100, -200, 300, 50));
    EXPECT_EQ(b.min, vec3(50, -250, 250));
    EXPECT_EQ(b.max, vec3(150, -150, 350));
}

// Points are projected onto the segment and clamped to its ends. The point at x = -4096 lands
// before a, so a is returned.
TEST(Collision, ClosestPointOnSegment) {
    const Vec3 a = vec3(0, 0, 0), b = vec3(8192, 0, 0);
    struct Case {
        Vec3 p, closest;
    } cases[] = {
        {vec3(4096, 4096, 0), vec3(4096, 0, 0)},
        {vec3(-4096, 100, 0), a},
        {vec3(12288, 0, 0), b},
        {vec3(2048, 0, -777), vec3(2048, 0, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(closestPointOnSegment(c.p, a, b), c.closest);
    EXPECT_EQ(closestPointOnSegment(vec3(5000, 5000, 5000), a, a), a);
    EXPECT_EQ(closestPointOnSegment(vec3(5000, 5000, 5000), a, vec3(128, 0, 0)), a);  // squared length 4
}

// A centre lying on the plane gets the full radius as push, directed against the normal.
TEST(Collision, SphereOnThePlaneInsideTheFace) {
    const SphereContact c = hitFloor(sphere(1024, 0, 1024, 2048));
    EXPECT_EQ(c.hit, 1);
    EXPECT_EQ(c.point, vec3(1024, 0, 1024));
    EXPECT_EQ(c.push, vec3(0, -2048, 0));
    EXPECT_EQ(c.normal, up);
}

// The push is -(radius - y) along y. At 1024 this gives -1024, and behind at -1023 it gives -(2048
// + 1023) = -3071. At y = 2048 the distance equals the radius and counts as a miss, unlike the box
// test.
TEST(Collision, SphereAgainstTheFaceFromEitherSide) {
    struct Case {
        const char* name;
        int32_t y;
        int32_t hit;
        int32_t pushY;
    } cases[] = {
        {"above, touching", 1024, 1, -1024},
        {"above, out of reach", 2048, 0, 0},
        {"behind, within half the radius", -1023, 1, -3071},
        // Exactly half the radius behind is not a face contact; the edge test
        // then finds the edges on the far side of the centre along the normal.
        {"behind at half the radius", -1024, 0, 0},
    };
    for (const Case& c : cases) {
        const SphereContact contact = hitFloor(sphere(1024, c.y, 1024, 2048));
        EXPECT_EQ(contact.hit, c.hit) << c.name;
        EXPECT_EQ(contact.push, vec3(0, c.pushY, 0)) << c.name;
        // The point is checked only on hits, because a miss zeroes it.
        if (c.hit) {
            EXPECT_EQ(contact.point, vec3(1024, 0, 1024)) << c.name;
        }
    }
}

// The centre is sqrt(1024² + 1024²) ≈ 1448 from the edge point (4096, 0, 0), which is within the
// radius of 2048. The corner case is sqrt(3) × 1024 ≈ 1773 from k0.
TEST(Collision, SphereAgainstAnEdgeAndACorner) {
    // Beside the k0-k1 edge, outside the face, slightly above the plane.
    const SphereContact edge = hitFloor(sphere(4096, 1024, -1024, 2048));
    EXPECT_EQ(edge.hit, 1);
    EXPECT_EQ(edge.point, vec3(4096, 0, 0));
    EXPECT_LT(edge.push.y.raw(), 0);
    EXPECT_GT(edge.push.z.raw(), 0);  // from the centre toward the edge

    // Nearest to the shared corner k0: both edges through it give k0.
    const SphereContact corner = hitFloor(sphere(-1024, 1024, -1024, 2048));
    EXPECT_EQ(corner.hit, 1);
    EXPECT_EQ(corner.point, k0);
    EXPECT_GT(corner.push.x.raw(), 0);
    EXPECT_LT(corner.push.y.raw(), 0);
    EXPECT_GT(corner.push.z.raw(), 0);
    EXPECT_NEAR(corner.push.x.raw(), 158, 2);  // (2048 - 1773) along (1, -1, 1) / sqrt(3)
}

TEST(Collision, MissesAreAllZero) {
    const Sphere far = sphere(100000, 100000, 100000, 2048);
    const SphereContact none = hitFloor(far);
    EXPECT_EQ(none.hit, 0);
    EXPECT_EQ(none.point, Vec3());
    EXPECT_EQ(none.push, Vec3());
    EXPECT_EQ(none.normal, Vec3());
    // The broad phase alone rejects when the box given is apart.
    const Sphere s = sphere(1024, 0, 1024, 2048);
    const Aabb away{vec3(20000, 20000, 20000), vec3(30000, 30000, 30000)};
    // The sphere does touch the triangle, so only the box can cause this miss.
    EXPECT_EQ(intersectSphereTriangle(s, away, k0, k1, k2, up).hit, 0);
    // A degenerate triangle goes straight to the edge test.
    const SphereContact flat = intersectSphereTriangle(s, sphereBounds(s), k0, k1, k1, up);
    EXPECT_EQ(flat.hit, 1);
    // The nearest point on the collapsed edge k0-k1 to the centre (1024, 0, 1024) is (1024, 0, 0),
    // which is 1024 away.
    EXPECT_EQ(flat.point, vec3(1024, 0, 0));
}

// The direction is passed as raw components and t is measured in units of it. A ray from y = 4096
// down by 4096 hits at t = 4096 (1.0). A hit behind the origin is still reported, with a negative
// t.
TEST(Collision, SegmentAgainstTriangle) {
    struct Case {
        const char* name;
        Vec3 origin;
        int32_t dx, dy, dz;
        bool hit;
        Vec3 point;
        int32_t t;
    } cases[] = {
        {"straight down onto the floor", vec3(1024, 4096, 1024), 0, -4096, 0, true, vec3(1024, 0, 1024), 4096},
        {"from half a unit above", vec3(2048, 2048, 1024), 0, -4096, 0, true, vec3(2048, 0, 1024), 2048},
        {"starting below the floor", vec3(1024, -2048, 1024), 0, -4096, 0, true, vec3(1024, 0, 1024), -2048},
        {"beside the triangle", vec3(7000, 4096, 7000), 0, -4096, 0, false, {}, 0},
        {"on the other side of an edge", vec3(-10, 4096, 1024), 0, -4096, 0, false, {}, 0},
        {"parallel", vec3(1024, 4096, 1024), 4096, 0, 0, false, {}, 0},
    };
    for (const Case& c : cases) {
        // Sentinel values let a miss be checked for leaving both outputs untouched.
        Vec3 point = vec3(-7, -7, -7);
        Fixed t = Fixed::fromRaw(-7);
        const bool hit = intersectSegmentTriangle(c.origin, c.dx, c.dy, c.dz, k0.x.raw(), k0.y.raw(), k0.z.raw(),
                                                  k1.x.raw(), k1.y.raw(), k1.z.raw(), k2.x.raw(), k2.y.raw(),
                                                  k2.z.raw(), point, t);
        EXPECT_EQ(hit, c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(point, c.point) << c.name;
            EXPECT_EQ(t.raw(), c.t) << c.name;
        } else {
            EXPECT_EQ(point, vec3(-7, -7, -7)) << c.name << ": a miss writes nothing";
            EXPECT_EQ(t.raw(), -7) << c.name;
        }
    }
}

TEST(Collision, NearlyFlatTrianglesAreMissesNotOverflows) {
    // A determinant of 16 (18 fraction bits) would index the table sentinel.
    Vec3 point;
    Fixed t;
    EXPECT_FALSE(intersectSegmentTriangle(vec3(8, 4096, 8), 0, -4096, 0, 0, 0, 0, 0, 0, 32, 32, 0, 0, point, t));
    // Extreme coordinates wrap instead of overflowing.
    (void)intersectSegmentTriangle(vec3(INT32_MAX, INT32_MIN, INT32_MAX), INT32_MIN, INT32_MAX, 1, INT32_MIN, 0,
                                   INT32_MAX, 1, INT32_MIN, 5, -5, INT32_MAX, 0, point, t);
    const Sphere huge = sphere(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX);
    (void)intersectSphereTriangle(huge, sphereBounds(huge), vec3(INT32_MIN, 0, 0), vec3(0, INT32_MAX, 0),
                                  vec3(0, 0, INT32_MIN), vec3(4096, 0, 0));
}
