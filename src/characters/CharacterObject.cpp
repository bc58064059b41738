/*
 * Finds the grid-partition cells that this character's collision sphere covers, measured in the
 * frame of an object placed at a given position and yaw, as a span of signed 16-bit cell
 * coordinates.
 */
#include "CharacterObject.h"

ColliderSpan CharacterObject::testColliderSpan(const GridPartition& partition, const psyqo::Vec3& objectPosition,
                                               Angle objectYaw) const {
    const psyqo::Vec3 local = toLocalSpace(collisionSphere.centre, objectPosition, objectYaw);
    const Fixed r = collisionSphere.radius;
    // divideXZ packs two cell coordinates into one 32-bit value. The low and high halves are split
    // into the span's first and second coordinates, for the corners of the sphere's bounding
    // square.
    const uint32_t low = psyqo::Vec3{local.x - r, Fixed{}, local.z - r}.divideXZ(partition.cellSize);
    const uint32_t high = psyqo::Vec3{local.x + r, Fixed{}, local.z + r}.divideXZ(partition.cellSize);
    return {int16_t(low & 0xFFFF), int16_t(low >> 16), int16_t(high & 0xFFFF), int16_t(high >> 16)};
}
