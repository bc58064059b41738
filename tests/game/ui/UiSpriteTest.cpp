// The 9 x 9 icon as a packet.
#include "UiFixture.h"

#include <game/ui/UiSprite.h>

#include <engine/draw2d/SpriteDraw.h>

#include <gtest/gtest.h>

using namespace uitest;

namespace {

class UiSpriteTest : public UiFixture {};

TEST_F(UiSpriteTest, IconComesFrom144TexelsRightOfTheTextureWrappingInItsPage) {
    TextureInfo ui = uiTexture();
    // The icon is read 144 texels right of u 120. The result, 264, wraps to 8 within the page,
    // while v stays 7.
    ui.u = 120;
    ui.v = 7;
    drawSprite(5, 39, ui);
    // Semi-transparency changes only the top byte, from 0x64 to 0x66. The global flag is reset
    // afterwards so that later tests draw opaque.
    spriteSemiTransparency = true;
    drawSprite(6, 39, ui);
    spriteSemiTransparency = false;
    const std::vector<std::vector<uint32_t>> expected = {
        {0x647F7F7F, at(5, 39), texcoord(8, 7, 0x1111), at(9, 9)},
        {0x667F7F7F, at(6, 39), texcoord(8, 7, 0x1111), at(9, 9)},
    };
    EXPECT_EQ(words(), expected);
}

}  // namespace
