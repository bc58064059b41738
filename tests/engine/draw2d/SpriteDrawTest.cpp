/*
 * Checks that the 2D drawing helpers chain the expected GPU packet words into the fixture's arena.
 * It covers sprites, textured and icon quads, dots, rectangle outlines, text and the off-screen
 * tests for quads and triangles. Each test draws, then reads the chained packets in order through
 * chained() and compares whole word lists or single words. Sprite, quad and text colours are
 * expected halved in the packets, dots and outlines keep theirs, and texel coordinates wrap modulo
 * 256. The global spriteSemiTransparency flag changes the command byte of the draws that follow
 * it.
 */
#include "DrawFixture.h"

#include <engine/draw/ScreenBounds.h>
#include <engine/draw2d/SpriteDraw.h>
#include <engine/draw2d/TextDraw.h>

#include <gtest/gtest.h>

using namespace drawtest;

namespace {

// Builds a texture with page 0x0229, the single colour table 0x1111 and texel offsets (u, v); the
// sprite tests expect these values to reappear in the packet words.
TextureInfo texture(uint8_t u = 0, uint8_t v = 0) {
    TextureInfo t;
    t.tpage = 0x0229;
    t.u = u;
    t.v = v;
    t.clut = 0x1111;
    return t;
}

// Replaces the single table with count tables, where table i is 16 << 16 | (0x2000 + i); the
// assertions expect only the low half, e.g. 0x2001 for i = 1. The single table is zeroed, so a
// fallback to it shows up as 0.
TextureInfo textureWithCluts(size_t count) {
    TextureInfo t = texture();
    t.clut = 0;
    for (size_t i = 0; i < count; ++i) t.cluts.push_back(uint32_t(16) << 16 | uint32_t(0x2000 + i));
    return t;
}

class SpriteDrawTest : public DrawFixture {};

TEST_F(SpriteDrawTest, TintedSpriteHalvesItsColourAndFollowsSemiTransparency) {
    const TextureInfo t = texture();
    drawSpriteTinted(arena(), t, 10, -5, 1, 2, 16, 24, 0xFFFFFF, kSingleClut);
    spriteSemiTransparency = true;
    drawSpriteTinted(arena(), t, 10, -5, 1, 2, 16, 24, 0xFFFFFF, kSingleClut);
    spriteSemiTransparency = false;
    drawSpriteTinted(arena(), t, 10, -5, 1, 2, 16, 24, 0x0000FF, kSingleClut);
    const auto p = chained();
    ASSERT_EQ(p.size(), 3u);
    // Word layout: white halved to 0x7F7F7F under the command byte, then the position, then table
    // 0x1111 above v = 2 and u = 1, then height 24 above width 16.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x647F7F7F, at(10, -5), 0x11110201, 24u << 16 | 16}));
    // With semi-transparency on, only the command byte changes, from 0x64 to 0x66.
    EXPECT_EQ(p[1].words[0], 0x667F7F7Fu);
    // Halving is per channel: 0x0000FF becomes 0x00007F.
    EXPECT_EQ(p[2].words[0], 0x6400007Fu);
}

TEST_F(SpriteDrawTest, SpriteAddsTheTextureOffsetsModulo256) {
    drawSpriteWithClut(arena(), textureWithCluts(2), 0, 0, 240, 10, 8, 8, 1);
    const auto p = chained();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].words[0], 0x647F7F7Fu);
    // This texture has no offsets, so texel (240, 10) passes through unchanged, with its second
    // table 0x2001.
    EXPECT_EQ(p[0].words[2], texcoord(240, 10, 0x2001));
    drawSpriteWithClut(arena(), texture(32, 250), 0, 0, 240, 10, 8, 8, kSingleClut);
    // The offsets wrap: 32 + 240 = 272 gives u 16, and 250 + 10 = 260 gives v 4.
    EXPECT_EQ(chained()[1].words[2], gpuprim::texcoord(16, 4, 0x1111));
}

TEST_F(SpriteDrawTest, SpriteWithTexturePageChainsTheDrawModeFirstWithoutDithering) {
    TextureInfo t = texture();
    // 0x0200 is already set in 0x0229, so the page stays 0x0229.
    t.tpage = 0x0229 | 0x0200;
    drawSpriteWithTPage(arena(), t, 0, 0, 0, 0, 4, 4, 0x808080, true, kSingleClut);
    drawSpriteWithTPage(arena(), t, 0, 0, 0, 0, 4, 4, 0x808080, false, kSingleClut);
    const auto p = chained();
    ASSERT_EQ(p.size(), 3u);
    // Only the draw asked with true chains a draw-mode packet first; its word keeps the page bits
    // 0x029 and drops 0x0200.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE1000029}));
    EXPECT_EQ(p[1].words[0], 0x64404040u);
    EXPECT_EQ(p[2].code(), 0x64);
}

TEST_F(SpriteDrawTest, ClutIndexTheTextureLacksFallsBackToItsSingleTable) {
    // Index 1 of two tables picks the low half of the second table.
    EXPECT_EQ(selectClut(textureWithCluts(2), 1), 0x2001);
    EXPECT_EQ(selectClut(textureWithCluts(2), 2), 0);  // past the list: the (empty) single table
    // A texture with no table list answers every index, even 13, with its single table.
    EXPECT_EQ(selectClut(texture(), 13), 0x1111);
    EXPECT_EQ(selectClut(texture(), kSingleClut), 0x1111);
}

TEST_F(SpriteDrawTest, TexturedQuadStretchesItsTexelsOverTheScreenRectangle) {
    drawTexturedQuad(arena(), textureWithCluts(3), 10, 20, 5, 6, 16, 8, 32, 24, 0xFF, 0x80, 0x01, 2);
    spriteSemiTransparency = true;
    drawIconQuad(arena(), textureWithCluts(14), 1, 2, 3, 4);
    const auto p = chained();
    ASSERT_EQ(p.size(), 2u);
    // Screen corners are (10, 20) plus the 32 by 24 size, and texels run from (5, 6) to 5 + 16 - 1
    // = 20 and 6 + 8 - 1 = 13. The colour 0xFF, 0x80, 0x01 halves to 0x7F, 0x40, 0x00 (red in the
    // low byte), table index 2 gives 0x2002, and the page 0x0229 rides in the second texel word.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x2C00407F, at(10, 20), texcoord(5, 6, 0x2002), at(42, 20),
                                                 texcoord(20, 6, 0x0229), at(10, 44), texcoord(5, 13), at(42, 44),
                                                 texcoord(20, 13)}));
    // The icon quad spans 58 by 70 pixels from (1, 2) and texels 3..31 by 4..38, and uses table 13
    // (0x200D) of the fourteen; semi-transparency turns its command byte from 0x2C into 0x2E.
    EXPECT_EQ(p[1].words,
              (std::vector<uint32_t>{0x2E808080, at(1, 2), texcoord(3, 4, 0x200D), at(59, 2), texcoord(31, 4, 0x0229),
                                     at(1, 72), texcoord(3, 38), at(59, 72), texcoord(31, 38)}));
}

TEST_F(SpriteDrawTest, DotAndOutlineKeepTheirColour) {
    const uint32_t position = at(7, 9), colour = 0xAB123456;
    drawDot(&position, &colour);
    drawRectOutline(testGpu, arena(), 10, 20, 5, 3, 0x123456);
    drawRectOutline(testGpu, arena(), 0, 0, 1, 1, 0xFFFFFF);
    const auto p = chained();
    ASSERT_EQ(p.size(), 9u);
    // The dot keeps the low 24 bits of its colour and puts its command in the top byte.
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0x68123456, at(7, 9)}));
    // A 5 by 3 outline at (10, 20) ends at x = 10 + 5 - 1 = 14 and y = 20 + 3 - 1 = 22. Its four
    // lines are top, bottom, left and right, each with the colour unhalved.
    const std::vector<std::vector<uint32_t>> outline = {
        {0x40123456, at(10, 20), at(14, 20)},
        {0x40123456, at(10, 22), at(14, 22)},
        {0x40123456, at(10, 20), at(10, 22)},
        {0x40123456, at(14, 20), at(14, 22)},
    };
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(p[1 + i].words, outline[i]);
    // A 1 by 1 outline collapses into four zero-length lines at (0, 0).
    for (size_t i = 5; i < 9; ++i) EXPECT_EQ(p[i].words, (std::vector<uint32_t>{0x40FFFFFF, at(0, 0), at(0, 0)}));
}

TEST(ScreenBoundsTest, OnlyPolygonsWhollyPastOneEdgeAreOffScreen) {
    // The screen is 320 by 240: a quad straddling x = 0 stays on screen, while one whose x values
    // are all 320 or more, or whose y values are all 240 or more, is off.
    EXPECT_FALSE(isQuadOffScreen(-5, 10, 10, 10, -5, 20, 10, 20));
    EXPECT_TRUE(isQuadOffScreen(320, 0, 400, 0, 320, 10, 400, 10));
    EXPECT_FALSE(isQuadOffScreen(319, 0, 400, 0, 320, 10, 400, 10));
    EXPECT_TRUE(isQuadOffScreen(0, 240, 10, 240, 0, 300, 10, 300));
    // The packed at() form gives the same answers as separate coordinates; every x here is
    // negative.
    EXPECT_TRUE(isQuadOffScreen(at(-1, 5), at(-9, 5), at(-1, 9), at(-30000, 9)));
    EXPECT_FALSE(isTriangleOutsideView(at(-20, 5), at(0, 5), at(-20, 9)));  // touches x = 0
    EXPECT_TRUE(isTriangleOutsideView(at(-20, 5), at(-1, 5), at(-20, 9)));
    EXPECT_TRUE(isTriangleOutsideView(at(5, -3), at(9, -1), at(50, -8)));
    // One vertex at y = 239 is enough to keep a triangle in view.
    EXPECT_FALSE(isTriangleOutsideView(at(5, 239), at(9, 300), at(50, 300)));
}

// A font whose glyph c sits at texel (c, c / 2), c wide and 10 high, offset
// by (1, 2), advancing by 6.
Font testFont(uint8_t lineHeight) {
    Font f;
    f.lineHeight = lineHeight;
    for (int c = 0; c < Font::kGlyphCount; ++c)
        f.glyphs[c] = Glyph{uint8_t(c), uint8_t(c / 2), uint8_t(c % 16), 10, 1, 2, 6, 0};
    f.texture = texture(64, 32);
    // The low page bits 0x1E become the draw-mode word 0xE100001E that text drawing chains first.
    f.texture.tpage = 0x0200 | 0x001E;
    f.clutChoice = true;
    return f;
}

class TextDrawTest : public DrawFixture {};

TEST_F(TextDrawTest, GlyphsFollowThePenAndANewlineStartsTheNextLine) {
    const Font font = testFont(12);
    const char text[] = {'A', 'B', '\n', 'C'};
    const uint32_t end = drawTextWithTPage(arena(), testGpu, text, 4, at(10, 20), 0xFF123456, font);
    const auto p = chained();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE100001E}));
    EXPECT_EQ(p[1].words,
              (std::vector<uint32_t>{0x64123456, at(11, 30), texcoord('A', 'A' / 2, 0x1111), 10u << 16 | ('A' % 16)}));
    // The second glyph starts 6 pixels right of the first, which is its advance.
    EXPECT_EQ(p[2].words[1], at(17, 30));
    // A newline returns the pen to x = 10 and moves it down by the line height to 20 + 12 = 32, so
    // C lands at 42, the same 10 below the pen as A at 30.
    EXPECT_EQ(p[3].words[1], at(11, 42));
    // The returned pen lies after C: x = 10 + 6, y = 20 + 12.
    EXPECT_EQ(end, at(16, 32));
}

TEST_F(TextDrawTest, HighBytesDrawTheUpperGlyphsAndTheTexturePageIsOptional) {
    Font font = testFont(10);
    font.clutChoice = false;
    font.texture = textureWithCluts(2);
    const char text[] = {char(200), char(255)};
    // Bytes above 127 select glyphs 200 and 255 as unsigned values, at texels (200, 100) and (255,
    // 127). With the last argument false, no draw-mode packet is chained, and with clutChoice off
    // both glyphs use table 0x2001.
    drawText(arena(), testGpu, text, 2, at(0, 0), 0xFFFFFF, font, false);
    const auto p = chained();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].words[2], texcoord(200, 100, 0x2001));
    EXPECT_EQ(p[1].words[2], texcoord(255, 127, 0x2001));
}

TEST_F(TextDrawTest, GradientTextShadesEachGlyphTopToBottom) {
    const Font font = testFont(12);
    drawTextGradient("A", 1, 10, 20, 0xFF, 0x80, 0x02, 0x10, 0x20, 0x41, font);
    const auto p = chained();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].words, (std::vector<uint32_t>{0xE100001E}));
    // The top colour halves 0xFF, 0x80, 0x02 to 0x7F, 0x40, 0x01, and the bottom halves 0x10,
    // 0x20, 0x41 to 0x08, 0x10, 0x20, each packed with red in the low byte.
    const uint32_t top = 0x01407F, bottom = 0x201008;
    // Unlike the drawTextWithTPage test above, the gradient adds the font texture's offsets (64,
    // 32) to the glyph texel.
    const uint8_t u0 = 'A' + 64, v0 = 'A' / 2 + 32, w = 'A' % 16;
    // Each vertex carries its own colour word, the second texel word carries page 0x021E, and the
    // lower vertices sit 10 pixels below the upper ones, which is the glyph height.
    EXPECT_EQ(p[1].words,
              (std::vector<uint32_t>{0x3C000000 | top, at(11, 30), texcoord(u0, v0, 0x1111), top, at(11 + w, 30),
                                     texcoord(u0 + w, v0, 0x021E), bottom, at(11, 40), texcoord(u0, v0 + 10), bottom,
                                     at(11 + w, 40), texcoord(u0 + w, v0 + 10)}));
}

}  // namespace
