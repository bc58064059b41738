/*
 * Decides whether an item is caught this frame by comparing whole-pixel top-left positions only.
 */
#include "ZiboCatch.h"

namespace zibo {

namespace {

constexpr int32_t kItemSize = 6;
constexpr int32_t kHandLeft = 3;
constexpr int32_t kHandRight = 12;
constexpr int32_t kWindowTop = 3;
constexpr int32_t kWindowBottom = 4;

}  // namespace

// Example: hero at (100, 50) and item at (97, 53) give 103 >= 103, 112 >= 97 and depth 3, so the
// item is caught; at (96, 53) the left test fails.
bool catches(PixelPoint hero, PixelPoint item) {
    const int32_t depth = item.y - hero.y;
    return item.x + kItemSize >= hero.x + kHandLeft && hero.x + kHandRight >= item.x && depth >= kWindowTop &&
           depth <= kWindowBottom;
}

}  // namespace zibo
