// Collision queries of character movement, triggers and interaction volumes:
// sphere against box, sphere against triangle with a push-out vector, the
// closest point of a segment, and a line against a triangle.
#pragma once

#include "FixedPoint.h"
#include "Vector.h"

#include <cstdint>

struct Sphere {
    psyqo::Vec3 centre;
    Fixed radius;
};
static_assert(sizeof(Sphere) == 16);

struct Aabb {
    psyqo::Vec3 min;
    psyqo::Vec3 max;
};
static_assert(sizeof(Aabb) == 24);

struct SphereContact {
    psyqo::Vec3 point;
    psyqo::Vec3 push;
    psyqo::Vec3 normal;
    int32_t hit = 0;
};
static_assert(sizeof(SphereContact) == 40);

// Touching counts.
bool sphereIntersectsBox(const Sphere& sphere, const Aabb& box);
Aabb sphereBounds(const Sphere& sphere);
psyqo::Vec3 closestPointOnSegment(const psyqo::Vec3& p, const psyqo::Vec3& a, const psyqo::Vec3& b);
// sphereBox is sphereBounds(sphere); normal is the triangle's unit normal.
// All zeros when there is no contact.
SphereContact intersectSphereTriangle(const Sphere& sphere, const Aabb& sphereBox, const psyqo::Vec3& k0,
                                      const psyqo::Vec3& k1, const psyqo::Vec3& k2, const psyqo::Vec3& normal);
// The line through origin along d against the triangle. On a hit writes the
// hit point and t (4.12, 4096 = one direction length; negative behind the
// origin) and returns true; a miss writes nothing.
bool intersectSegmentTriangle(const psyqo::Vec3& origin, int32_t dx, int32_t dy, int32_t dz, int32_t k0x, int32_t k0y,
                              int32_t k0z, int32_t k1x, int32_t k1y, int32_t k1z, int32_t k2x, int32_t k2y,
                              int32_t k2z, psyqo::Vec3& hitPoint, Fixed& t);
