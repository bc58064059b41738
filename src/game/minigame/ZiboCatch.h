// When the hero catches an item: the item's 6-pixel box against the hero's
// hands and head, all in whole pixels of this frame. Horizontally the item
// may be from 3 pixels left of the hero to 12 right of it; vertically its top
// must be 3 or 4 pixels below the hero's top, a window only 2 pixels tall.
// What went on between two frames does not count: an item that crosses the
// window between them (as on the frame the hero takes off, rising two pixels
// while it drops one) is not caught there.
#pragma once

#include <cstdint>

namespace zibo {

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// The item's top-left against the hero's top-left, both this frame.
bool catches(PixelPoint hero, PixelPoint item);

}  // namespace zibo
