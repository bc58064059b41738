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

// The catch of a frame in the air: the box on this frame's positions. The
// one frame on which hero and item close on each other by more than the
// window is the take-off (the hero leaves the ground exactly on a pixel and
// rises two at once while a falling item drops one): an item whose top was
// above the window as the hero stood and is below it after the take-off has
// gone through the hero's head, and is caught on that frame. Later in the
// jump the two close by at most two pixels a frame and always meet in the
// window.
bool catches(PixelPoint heroBefore, PixelPoint hero, PixelPoint itemBefore, PixelPoint item, bool tookOff);

}  // namespace zibo
