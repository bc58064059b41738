// A debug font whose glyphs are all the same box, so that tests can work out
// where text lands: every glyph 6 wide and 8 high, advancing by 7; line
// height 10.
#pragma once

#include <engine/draw2d/Font.h>

inline Font debugFont() {
    Font f;
    f.lineHeight = 10;
    for (Glyph& g : f.glyphs) g = Glyph{0, 0, 6, 8, 0, 8, 7, 0};
    f.texture.tpage = 0x001F;
    return f;
}
