#include "ZiboCatch.h"

namespace zibo {

namespace {

constexpr int32_t kItemSize = 6;
constexpr int32_t kHandLeft = 3;
constexpr int32_t kHandRight = 12;
constexpr int32_t kWindowTop = 3;
constexpr int32_t kWindowBottom = 4;

bool horizontallyInReach(PixelPoint hero, PixelPoint item) {
    return item.x + kItemSize >= hero.x + kHandLeft && hero.x + kHandRight >= item.x;
}

// The item's top below the hero's top.
int32_t depth(PixelPoint hero, PixelPoint item) { return item.y - hero.y; }

}  // namespace

bool catchBoxHolds(PixelPoint hero, PixelPoint item) {
    const int32_t d = depth(hero, item);
    return horizontallyInReach(hero, item) && d >= kWindowTop && d <= kWindowBottom;
}

bool catches(PixelPoint heroBefore, PixelPoint hero, PixelPoint itemBefore, PixelPoint item, bool tookOff) {
    if (catchBoxHolds(hero, item)) return true;
    if (!tookOff || !horizontallyInReach(hero, item)) return false;
    return depth(heroBefore, itemBefore) < kWindowTop && depth(hero, item) > kWindowBottom;
}

}  // namespace zibo
