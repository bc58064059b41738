// A one-line notice typed out at the bottom of the screen, confirmed with Cross.
#pragma once

#include <engine/math/FixedPoint.h>

#include <EASTL/string.h>

#include <cstdint>

struct Notification {
    bool active = false;
    eastl::string text;
    int16_t x = 0;
    int16_t y = 0;
    // Characters revealed so far, fractional.
    Fixed shownChars;
    bool confirmed = false;
    bool arrowLit = false;
    Fixed arrowTimer;
};
