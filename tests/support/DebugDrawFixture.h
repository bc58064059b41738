// A frame for debug drawing: the game's camera at the origin looking down +z,
// a player standing 3000 in front of it, and a debug font whose glyphs are
// all the same box, so that tests can work out where text lands: every glyph
// 6 wide and 8 high, advancing by 7; line height 10.
#pragma once

#include "DrawFixture.h"

#include <engine/draw2d/Font.h>

inline Font debugFont() {
    Font f;
    f.lineHeight = 10;
    for (Glyph& g : f.glyphs) g = Glyph{0, 0, 6, 8, 0, 8, 7, 0};
    f.texture.tpage = 0x001F;
    return f;
}

template <class Player>
class DebugDrawFixture : public drawtest::DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        camera = drawtest::gameCamera(0, 0);
        player.rotation = Matrix33::identity();
        player.position = psyqo::Vec3::fromRaw(0, 0, 3000);
        font = debugFont();
    }

    Camera camera;
    Font font;
    Player player;
};
