// When the hero catches an item: the item's 6-pixel box against the hero's
// hands and head, all in whole pixels. Horizontally the item may be from 3
// pixels left of the hero to 12 right of it; vertically its top must be 3 or
// 4 pixels below the hero's top, a window only 2 pixels tall.
#pragma once

#include <cstdint>

namespace zibo {

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The item's top-left against the hero's top-left, both this frame.
bool catchBoxHolds(PixelPoint hero, PixelPoint item);

// The catch of a frame. Hero and item can close on each other by more than
// 2 pixels a frame (the hero rising at 70 px/s into an item falling at
// 60 px/s), so an item whose top went from above the window to below it (or
// back) between the previous frame and this one is caught too: it passed
// through the hero's head.
bool catches(PixelPoint heroBefore, PixelPoint hero, PixelPoint itemBefore, PixelPoint item);

}  // namespace zibo
