/*
 * Collision tests in 4.12 fixed point. sphereIntersectsBox and closestPointOnSegment are direct
 * geometric formulas. intersectSphereTriangle first rejects triangles whose bounds miss the
 * sphere's box. It then tries a contact on the face, at the centre's foot point on the plane, and
 * falls back to the nearest of the three edges, filling one SphereContact.
 * intersectSegmentTriangle moves every value to 18 fraction bits and scales its results back to
 * 4.12; the edge path calls sqrtGuess and so overwrites the GTE's LZCS and LZCR registers.
 */
#include "Collision.h"

#include "Reciprocal.h"
#include "SquareRoot.h"

#include <algorithm>
#include <cstddef>

using psyqo::Vec3;

namespace {

Fixed dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Fixed clampTo(Fixed v, Fixed low, Fixed high) { return v < low ? low : (v > high ? high : v); }

int64_t magnitude(Fixed v) { return v.raw() < 0 ? -int64_t(v.raw()) : int64_t(v.raw()); }

}  // namespace

// Clamping each axis of the centre into the box gives the nearest box point; a centre inside the
// box is its own nearest point, at distance 0. Example: unit box, centre (2, 0.5, 0.5), radius 1
// gives distance squared 1, which is not above 1, so a hit.
bool sphereIntersectsBox(const Sphere& sphere, const Aabb& box) {
    const Vec3& c = sphere.centre;
    const Vec3 nearest{clampTo(c.x, box.min.x, box.max.x), clampTo(c.y, box.min.y, box.max.y),
                       clampTo(c.z, box.min.z, box.max.z)};
    return distanceSquared(c, nearest) <= sphere.radius * sphere.radius;
}

Aabb sphereBounds(const Sphere& sphere) {
    const Vec3 r{sphere.radius, sphere.radius, sphere.radius};
    return {sphere.centre - r, sphere.centre + r};
}

Vec3 closestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    const Vec3 d = b - a;
    const Fixed lengthSquared = sumOfSquares(d);
    // A raw squared length of 4 or less (a segment at most 1/32 long) counts as the point a, which
    // keeps the reciprocal away from zero and tiny values.
    if (lengthSquared.raw() <= 4) return a;
    const Fixed e = dot(d, p - a);
    // t is dot(d, p - a) / |d|^2 in 4.12, with 4096 at b. Example: a at the origin, b = (2, 0, 0),
    // p = (1, 5, 0): |d|^2 is 4.0, its reciprocal 0.25, t = 2.0 * 0.25 = 0.5, giving (1, 0, 0).
    const Fixed t = e * Fixed::fromRaw(tableReciprocal(lengthSquared.raw()));
    if (t.raw() < 0) return a;
    if (t.raw() > 4096) return a + d;
    return a + d * t;
}

namespace {

// The triangle against the plane through the sphere's centre: the centre's
// foot point, if it lies inside the triangle.
bool faceContact(const Sphere& s, Fixed dist, const Vec3& k0, const Vec3& k1, const Vec3& k2, const Vec3& n,
                 SphereContact& contact) {
    // p is the centre moved back along n by its signed distance, its foot on the plane. a and b
    // are its weights along e2 and e1 from the 2x2 Gram system. The foot is inside when both are
    // non-negative and their 64-bit sum is at most 4096. The push is n scaled by dist - radius,
    // for example -0.5 n for dist 0.5 and radius 1.
    const Vec3 p = s.centre + n * -dist;
    const Vec3 e1 = k1 - k0, e2 = k2 - k0, w = p - k0;
    const Fixed d11 = dot(e1, e1), d12 = dot(e1, e2), d22 = dot(e2, e2), dp1 = dot(e1, w), dp2 = dot(e2, w);
    const Fixed den = d22 * d11 - d12 * d12;
    if (den.raw() <= 3) return false;  // degenerate
    const Fixed inv = Fixed::fromRaw(tableReciprocal(den.raw()));
    const Fixed a = (d11 * dp2 - d12 * dp1) * inv;
    const Fixed b = inv * (d22 * dp1 - dp2 * d12);
    if (a.raw() < 0 || b.raw() < 0 || int64_t(a.raw()) + b.raw() > 4096) return false;
    contact = {p, n * (dist - s.radius), n, 1};
    return true;
}

// The closest points on the edges k0k1, k1k2 and k2k0 compete, and the nearest one within the
// radius is the contact. The push is the unit direction from the centre to it times the depth,
// which is the radius minus the distance.
bool edgeContact(const Sphere& s, const Vec3& k0, const Vec3& k1, const Vec3& k2, const Vec3& n,
                 SphereContact& contact) {
    const Vec3& centre = s.centre;
    const Vec3 closest[3] = {closestPointOnSegment(centre, k0, k1), closestPointOnSegment(centre, k1, k2),
                             closestPointOnSegment(centre, k2, k0)};
    const Fixed d[3] = {distanceSquared(centre, closest[0]), distanceSquared(centre, closest[1]),
                        distanceSquared(centre, closest[2])};
    const Fixed nearest = std::min({d[0], d[1], d[2]});
    if (nearest > s.radius * s.radius) return false;
    // Ties go to the earlier edge.
    const Vec3& hit = d[0] == nearest ? closest[0] : (d[1] == nearest ? closest[1] : closest[2]);
    const Vec3 delta = hit - centre;
    const Fixed lengthSquared = sumOfSquares(delta);
    // A centre lying on an edge gives no direction, so there is no contact; a raw squared length
    // of 1 gives a root of 0 and is caught below.
    if (lengthSquared.raw() == 0) return false;
    const Fixed length = Fixed::fromRaw(fixedSqrt(lengthSquared.raw(), sqrtGuess(lengthSquared.raw())));
    if (length.raw() == 0) return false;
    if (dot(n, delta).raw() > 0) return false;  // behind the centre along the normal
    const Vec3 direction = delta * Fixed::fromRaw(tableReciprocal(length.raw()));
    Fixed depth = s.radius - length;
    if (depth.raw() < 0) depth = Fixed();
    contact = {hit, direction * depth, n, 1};
    return true;
}

}  // namespace

SphereContact intersectSphereTriangle(const Sphere& s, const Aabb& box, const Vec3& k0, const Vec3& k1,
                                      const Vec3& k2, const Vec3& n) {
    SphereContact contact{};
    // Broad phase first: most triangles of a grid cell are nowhere near.
    const Fixed minX = std::min({k0.x, k1.x, k2.x}), maxX = std::max({k0.x, k1.x, k2.x});
    const Fixed minY = std::min({k0.y, k1.y, k2.y}), maxY = std::max({k0.y, k1.y, k2.y});
    const Fixed minZ = std::min({k0.z, k1.z, k2.z}), maxZ = std::max({k0.z, k1.z, k2.z});
    // The triangle's bounds and the sphere's box miss when either lies wholly below the other on
    // any axis.
    if (maxX < box.min.x || maxY < box.min.y || maxZ < box.min.z) return contact;
    if (minX > box.max.x || minY > box.max.y || minZ > box.max.z) return contact;

    const Fixed dist = dot(s.centre - k0, n);
    // A sphere reaches only half as deep behind the plane as in front of it.
    const bool nearPlane = dist.raw() >= 0 ? dist < s.radius : 2 * magnitude(dist) < s.radius.raw();
    if (nearPlane && faceContact(s, dist, k0, k1, k2, n, contact)) return contact;
    if (edgeContact(s, k0, k1, k2, n, contact)) return contact;
    return SphereContact{};
}

namespace {

// Fixed-point values with 18 fraction bits.
int32_t p18(int32_t a, int32_t b) { return int32_t(uint32_t((int64_t(a) * b) / (1 << 18))); }
// Sums and differences go through unsigned arithmetic, so overflow wraps instead of being
// undefined.
int32_t add18(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
int32_t sub18(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
int32_t scale64(int32_t v) { return int32_t(uint32_t(v) << 6); }

struct V18 {
    int32_t x, y, z;
};
V18 minus(const V18& a, const V18& b) { return {sub18(a.x, b.x), sub18(a.y, b.y), sub18(a.z, b.z)}; }
int32_t dot18(const V18& a, const V18& b) { return add18(add18(p18(a.x, b.x), p18(a.y, b.y)), p18(a.z, b.z)); }

// The 4.12 reciprocal of a determinant with 18 fraction bits, scaled back to
// 18 bits. A positive determinant below 64 would index the table's sentinel,
// whose scaled value does not fit: such a nearly flat triangle is a miss.
bool determinantReciprocal(int32_t det, int32_t& reciprocal) {
    // The unsigned compare sends every negative determinant to the Newton branch, along with those
    // of 0x8000 and above; the table branch indexes by det >> 6, which is at most 511.
    int32_t r;
    if (uint32_t(det) <= 0x7fff) {
        if (det < 64) return false;
        r = reciprocalTable[std::size_t(det >> 6)];
    } else {
        // Example: det 262144 (1.0) gives k = 4096 and a first guess of 4096; the steps x(2 - kx)
        // keep it at 4096, and scale64 returns 262144.
        const Fixed k = Fixed::fromRaw(det >> 6);
        Fixed x = Fixed::fromRaw((1 << 24) / k.raw());
        const Fixed two = Fixed::fromRaw(8192);
        for (int step = 0; step < 2; ++step) x = (two - k * x) * x;
        r = x.raw();
    }
    reciprocal = scale64(r);
    return true;
}

}  // namespace

// In 18 fraction bits: p = d x e2 and det = e1 . p; with tv = o - k0, u = tv . p / det, q = tv x
// e1, v = d . q / det and t = e2 . q / det.
bool intersectSegmentTriangle(const Vec3& origin, int32_t dx, int32_t dy, int32_t dz, int32_t k0x, int32_t k0y,
                              int32_t k0z, int32_t k1x, int32_t k1y, int32_t k1z, int32_t k2x, int32_t k2y,
                              int32_t k2z, Vec3& hitPoint, Fixed& t) {
    const V18 o{scale64(origin.x.raw()), scale64(origin.y.raw()), scale64(origin.z.raw())};
    const V18 d{scale64(dx), scale64(dy), scale64(dz)};
    const V18 k0{scale64(k0x), scale64(k0y), scale64(k0z)};
    const V18 e1 = minus({scale64(k1x), scale64(k1y), scale64(k1z)}, k0);
    const V18 e2 = minus({scale64(k2x), scale64(k2y), scale64(k2z)}, k0);

    const V18 p{sub18(p18(d.y, e2.z), p18(e2.y, d.z)), sub18(p18(e2.x, d.z), p18(e2.z, d.x)),
                sub18(p18(e2.y, d.x), p18(d.y, e2.x))};
    const int32_t det = dot18(e1, p);
    if (det >= -9 && det <= 9) return false;  // parallel
    int32_t reciprocal;
    if (!determinantReciprocal(det, reciprocal)) return false;

    const V18 tv = minus(o, k0);
    const int32_t u = p18(dot18(tv, p), reciprocal);
    // The unsigned compare rejects a negative u and one above 1.0 (0x40000 at 18 bits) in one
    // test.
    if (uint32_t(u) > 0x40000u) return false;
    const V18 q{sub18(p18(e1.z, tv.y), p18(e1.y, tv.z)), sub18(p18(tv.z, e1.x), p18(e1.z, tv.x)),
                sub18(p18(e1.y, tv.x), p18(tv.y, e1.x))};
    const int32_t v = p18(dot18(d, q), reciprocal);
    // u + v is summed in 64 bits, so two large weights cannot wrap past the bound.
    if (v < 0 || int64_t(u) + v > 0x40000) return false;
    const int32_t t18 = p18(reciprocal, dot18(e2, q));

    // Shifting right by 6 returns to 4.12 and rounds toward negative infinity.
    t = Fixed::fromRaw(t18 >> 6);
    hitPoint = Vec3::fromRaw(add18(o.x, p18(d.x, t18)) >> 6, add18(o.y, p18(d.y, t18)) >> 6,
                             add18(o.z, p18(d.z, t18)) >> 6);
    return true;
}
