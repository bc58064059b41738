/*
 * Computes an object's world box by turning the local box's eight corners with Matrix33::transform
 * and taking the componentwise min and max, after loading the GTE with the same transform.
 */
#include "ModelObject.h"

#include <pc/gte/Gte.h>

#include <algorithm>

void ModelObject::updateWorldBounds() {
    for (size_t i = 0; i < 9; ++i) gte.RT[i] = int16_t(rotation.m[i]);
    gte.TR = {position.x.raw(), position.y.raw(), position.z.raw()};
    const psyqo::Vec3& lo = localBounds.min;
    const psyqo::Vec3& hi = localBounds.max;
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 0 of corner picks max or min for x, bit 1 for y and bit 2 for z, so corner 5 is
        // (hi.x, lo.y, hi.z).
        const psyqo::Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        psyqo::Vec3 world;
        Matrix33::transform(rotation, local, world);
        world += position;
        if (corner == 0) {
            // Corner 0 seeds the box, so the later corners only ever widen it.
            worldBounds = Aabb{world, world};
            continue;
        }
        worldBounds.min = {std::min(worldBounds.min.x, world.x), std::min(worldBounds.min.y, world.y),
                           std::min(worldBounds.min.z, world.z)};
        worldBounds.max = {std::max(worldBounds.max.x, world.x), std::max(worldBounds.max.y, world.y),
                           std::max(worldBounds.max.z, world.z)};
    }
}
