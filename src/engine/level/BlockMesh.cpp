/*
 * Computes a block face's four corners from its lowest corner. A table gives, per face type and
 * corner, which axes get the 512-unit face size added.
 */
#include "BlockMesh.h"

namespace {
// Per face type and corner: which coordinates get the face's size added.
struct CornerStep {
    bool x, y, z;
};
// Rows 0-1 step x and z, rows 2-3 step y and z, and rows 4-5 step x and y. Within each pair the
// corner order is mirrored. For example, type 0 corner 0 is (x + 512, y, z + 512).
constexpr CornerStep kCorners[BlockFace::kFaceTypeCount][4] = {
    {{1, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0}},
    {{0, 0, 1}, {1, 0, 1}, {0, 0, 0}, {1, 0, 0}},
    {{0, 1, 1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}},
    {{0, 1, 1}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
    {{1, 1, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}},
    {{0, 1, 0}, {1, 1, 0}, {0, 0, 0}, {1, 0, 0}},
};
}  // namespace

ShortVector BlockFace::getCorner(int corner) const {
    if (faceType >= kFaceTypeCount) return {};
    const CornerStep step = kCorners[faceType][corner >= 1 && corner <= 3 ? corner : 0];
    // The sum is done in uint16_t so it wraps. For example, 32600 + 512 gives -32424.
    auto add = [](int16_t base, bool stepped) { return int16_t(uint16_t(base) + (stepped ? kSize : 0)); };
    return {add(x, step.x), add(y, step.y), add(z, step.z)};
}
