// The title screen's picture and the four instruction pages, with the black
// cells of a dissolve over them.
#include "KVMainMenuScreen.h"

#include <game/Game.h>
#include <game/render/ScreenPackets.h>
#include <game/ui/MenuHighlight.h>
#include <game/ui/SeparatorRules.h>
#include <game/ui/UiFrame.h>
#include <game/ui/UiSprite.h>
#include <game/ui/UiText.h>

#include <engine/core/StringTable.h>
#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

#include <EASTL/span.h>

#include <algorithm>

using namespace gpuprim;

namespace {

// The neutral tint for page sprites and title pieces, and the colour of the first and third menu
// entries.
constexpr uint32_t kMenuWhite = 0xFFFFFF;
constexpr uint32_t kLineColour = 0xE7CFFF;

using screen::chainPacket;

// ---- Title ----

// S: drawn tinted; P: with the texture page, opaque; D: one dot.
enum class Op : uint8_t { S, P, D };
// One piece of the title picture: where it goes on screen, its texels and size in the menu
// texture, and its colour. The op decides how it is drawn.
struct TitlePiece {
    Op op;
    int16_t x, y;
    uint8_t u, v;
    uint16_t w, h;
    uint32_t colour;
};
constexpr uint32_t kTitleShade = 0x5C3D5C;
constexpr uint32_t kTitleMark = 0x736991;
// Pieces are drawn in order, so later ones cover earlier ones. Most shaded S pieces sit two pixels
// right and down of the piece drawn after them, so they show as a drop shadow.
constexpr TitlePiece kTitlePieces[] = {
    {Op::S, 117, 98, 0, 0, 32, 6, kTitleShade},    {Op::P, 115, 96, 0, 0, 32, 6, kMenuWhite},
    {Op::S, 171, 98, 32, 0, 36, 6, kTitleShade},   {Op::P, 169, 96, 32, 0, 36, 6, kMenuWhite},
    {Op::S, 155, 110, 70, 0, 13, 6, kTitleShade},  {Op::S, 153, 108, 70, 0, 13, 6, 0xF7EECE},
    {Op::S, 140, 122, 0, 6, 16, 5, kTitleShade},   {Op::S, 140, 122, 0, 6, 16, 5, kTitleShade},
    {Op::S, 163, 122, 16, 6, 4, 5, kTitleMark},    {Op::S, 171, 122, 16, 6, 4, 5, kTitleMark},
    {Op::S, 176, 122, 16, 6, 4, 5, kTitleMark},    {Op::D, 168, 126, 0, 0, 0, 0, kTitleMark},
    {Op::P, 93, 212, 16, 60, 92, 6, kMenuWhite},       {Op::P, 188, 212, 16, 54, 52, 6, 0xE7CFFF},
    {Op::P, 105, 220, 16, 48, 61, 6, kMenuWhite},      {Op::S, 169, 220, 16, 66, 66, 6, 0xE7FFCF},
};

struct TitleEntry {
    StringHash text;
    int16_t y;
};
// The rows are 16 apart, matching the highlight's row of 158 + 16·cursor. For example, cursor 1
// puts the highlight at 174, just above MENU_DIARY at 175.
constexpr TitleEntry kEntries[] = {{"MENU_START", 159}, {"MENU_DIARY", 175}, {"MENU_QUIT", 191}};

void drawTitleLogo(Game& game, const KVMainMenuScreen& screen) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    if (screen.logoTexture) {
        // Semi-transparency is switched on only for the logo sprite and then switched off again,
        // so nothing drawn later inherits it.
        spriteSemiTransparency = true;
        drawSpriteWithTPage(arena, *screen.logoTexture, 102, 55, 0, 0, 116, 36, kMenuWhite, true, kSingleClut);
        spriteSemiTransparency = false;
    }
    // The UI texture's page is chained before the frame and the highlight that sample it.
    chainTexturePage(*gpu, arena, game.uiTexture.tpage);
    drawTexturedRect(138, 149, 44, 61, game.uiTexture);
    drawMenuHighlight(141, int16_t(158 + 16 * screen.cursor), 38, game.uiTexture, false);
    for (size_t i = 0; i < 3; ++i) {
        const eastl::string& text = getString(kEntries[i].text);
        // The first entry uses the variant that also chains the font's texture page; the other two
        // are drawn after it.
        if (i == 0)
            drawTextShadowedWithTPage(text.data(), text.size(), 145, kEntries[i].y, game.font);
        else
            drawTextShadowed(text.data(), text.size(), 145, kEntries[i].y, game.font, true);
    }
    // Without the menu texture the title pieces are skipped, but the logo, frame, highlight and
    // entries are already drawn.
    if (!screen.menuTexture) return;
    const TextureInfo& menu = *screen.menuTexture;
    // S pieces use drawSpriteTinted, which takes no page flag, so the menu texture's page is
    // chained once before the loop.
    chainTexturePage(*gpu, arena, menu.tpage);
    for (const TitlePiece& p : kTitlePieces) {
        switch (p.op) {
            case Op::S: drawSpriteTinted(arena, menu, p.x, p.y, p.u, p.v, p.w, p.h, p.colour, kSingleClut); break;
            case Op::P:
                drawSpriteWithTPage(arena, menu, p.x, p.y, p.u, p.v, p.w, p.h, p.colour, true, kSingleClut);
                break;
            // A D piece is a single untextured pixel, so its texels and size are unused.
            case Op::D: chainPacket(Dot{command(Dot::kCode, p.colour), xy(p.x, p.y)}); break;
        }
    }
}

// ---- Instruction pages ----

struct MenuPoint {
    int16_t x, y;
};
// A straight rule that runs from a to b along row or column at. Horizontal rules pass (a, b, at)
// as x0, x1, y; vertical rules pass at as the x and a, b as the y range.
struct Rule {
    int16_t a, b, at;
};
struct PageSprite {
    int16_t x, y;
    uint8_t u, v;
    uint16_t w, h;
};
// A step of page 3, which labels its picture: a sprite or a connector line.
struct LabelStep {
    bool line;
    int16_t x0, y0;
    uint8_t u, v;  // sprite texels
    int16_t x1, y1;  // sprite size, or the line's end
};

// Each instruction page's border: six icons, three horizontal rules and two vertical rules.
struct PageFrame {
    MenuPoint icons[6];
    Rule horizontal[3];  // x0, x1, y
    Rule vertical[2];    // y0, y1, x
};
// One border per page. The top rule is split in two, leaving a gap for the page's heading; on page
// 0 the top rules run 62..104 and 207..251 at y 35, while the bottom rule spans 62..251 at y 200.
constexpr PageFrame kFrames[KVMainMenuScreen::kPageCount] = {
    {{{54, 33}, {104, 33}, {199, 33}, {251, 33}, {54, 198}, {251, 198}},
     {{62, 104, 35}, {207, 251, 35}, {62, 251, 200}},
     {{41, 198, 56}, {41, 198, 253}}},
    {{{52, 39}, {111, 39}, {196, 39}, {256, 39}, {52, 194}, {256, 194}},
     {{60, 111, 41}, {204, 256, 41}, {60, 256, 196}},
     {{47, 194, 54}, {47, 194, 258}}},
    {{{61, 88}, {116, 88}, {193, 88}, {253, 88}, {61, 140}, {253, 140}},
     {{69, 116, 90}, {201, 253, 90}, {69, 253, 142}},
     {{96, 140, 63}, {96, 140, 255}}},
    {{{48, 39}, {111, 39}, {200, 39}, {263, 39}, {48, 194}, {263, 194}},
     {{56, 111, 41}, {208, 263, 41}, {56, 263, 196}},
     {{47, 194, 50}, {47, 194, 265}}},
};

// The picture that mirroredPicture repeats: 50×36 texels at (96, 176). It is drawn before the
// mirrored copy and the rest of page 0.
constexpr PageSprite kPage0First[] = {{122, 66, 96, 176, 50, 36}};
constexpr PageSprite kPage0Rest[] = {{117, 137, 96, 212, 77, 30}, {187, 105, 166, 180, 22, 48},
                                     {114, 27, 0, 164, 84, 18},   {107, 53, 176, 0, 36, 12},
                                     {174, 91, 214, 12, 40, 10},  {107, 126, 144, 12, 26, 10},
                                     {146, 168, 212, 0, 35, 11},  {130, 180, 182, 133, 73, 13}};
constexpr PageSprite kPage1[] = {{122, 33, 0, 182, 60, 18}, {182, 37, 60, 186, 12, 18},
                                 {84, 74, 0, 0, 139, 21},   {84, 116, 0, 21, 141, 21},
                                 {84, 163, 0, 42, 119, 12}, {120, 174, 170, 12, 43, 12}};
constexpr PageSprite kPage2[] = {{133, 82, 0, 200, 52, 22}, {77, 110, 0, 54, 168, 12}, {110, 125, 0, 66, 101, 12}};
constexpr PageSprite kPage3[] = {{124, 32, 0, 222, 72, 20}, {105, 86, 0, 80, 112, 84}};
// Each label names what its button does with the default controls: the
// shoulders turn the camera, R2 looks through her eyes, the D-pad walks,
// Triangle jumps, Square runs, Cross talks, Start pauses. Circle and L2 act
// only with an effect worn or in the dream hall, and stay unlabelled.
constexpr LabelStep kPage3Labels[] = {
    {false, 137, 77, 188, 101, 49, 13}, {true, 139, 100, 0, 0, 150, 89},  {true, 182, 100, 0, 0, 171, 89},
    {false, 210, 66, 112, 114, 21, 10}, {true, 214, 77, 0, 0, 191, 88},   {false, 228, 102, 112, 102, 29, 12},
    {true, 198, 116, 0, 0, 225, 108},   {false, 62, 121, 112, 136, 30, 10}, {true, 94, 126, 0, 0, 116, 126},
    {false, 184, 173, 146, 80, 23, 12}, {true, 182, 133, 0, 0, 195, 172}, {false, 220, 146, 112, 91, 30, 10},
    {true, 197, 140, 0, 0, 217, 150},   {false, 138, 173, 142, 136, 36, 12}, {true, 165, 139, 0, 0, 165, 172},
    {false, 90, 173, 160, 118, 45, 12}, {true, 121, 172, 0, 0, 154, 139},
};

void pageSprite(const TextureInfo& t, const PageSprite& s) {
    drawSpriteWithTPage(currentPrimitiveBuffer(), t, s.x, s.y, s.u, s.v, s.w, s.h, kMenuWhite, true, kSingleClut);
}
void pageSprites(const TextureInfo& t, eastl::span<const PageSprite> sprites) {
    for (const PageSprite& s : sprites) pageSprite(t, s);
}

// Page 0's picture again, mirrored: a quad whose texels run right to left.
void mirroredPicture(const TextureInfo& t) {
    // The semi-transparent bit follows spriteSemiTransparency, the same global flag the sprite
    // helpers read.
    const uint32_t colour = command(FlatTexturedQuad::kCode, 0x7F7F7F) | (spriteSemiTransparency ? kSemiTransparent : 0);
    // Texel coordinates are offsets from the texture's origin and wrap within 8 bits.
    const uint8_t v0 = uint8_t(t.v + 176), v1 = uint8_t(t.v + 212);
    // uLeft is the larger u, so the quad's left corners sample the right edge of the 50-texel
    // span; the 50-pixel-wide quad shows the picture flipped left to right.
    const uint8_t uLeft = uint8_t(t.u + 145), uRight = uint8_t(t.u + 95);
    // Following the GPU's textured-quad layout, the CLUT goes with the first texcoord and the
    // texture page with the second.
    chainPacket(FlatTexturedQuad{colour, xy(141, 102), texcoord(uLeft, v0, selectClut(t, kSingleClut)), xy(191, 102),
                                 texcoord(uRight, v0, t.tpage), xy(141, 138), texcoord(uLeft, v1), xy(191, 138),
                                 texcoord(uRight, v1)});
}

// Draws the page's own sprites first, then its border icons and rules on top of them. Page 3 also
// draws its button labels and connector lines between the two.
void drawPage(const TextureInfo& t, int32_t page) {
    const PageFrame& frame = kFrames[page];
    switch (page) {
        case 0:
            pageSprites(t, kPage0First);
            mirroredPicture(t);
            pageSprites(t, kPage0Rest);
            break;
        case 1: pageSprites(t, kPage1); break;
        case 2: pageSprites(t, kPage2); break;
        case 3:
            pageSprites(t, kPage3);
            for (const LabelStep& s : kPage3Labels) {
                // Each line joins a label to the button in the pad picture that it names.
                if (s.line)
                    chainPacket(Line{command(Line::kCode, kLineColour), xy(s.x0, s.y0), xy(s.x1, s.y1)});
                else
                    pageSprite(t, PageSprite{s.x0, s.y0, s.u, s.v, uint16_t(s.x1), uint16_t(s.y1)});
            }
            break;
    }
    for (const MenuPoint& icon : frame.icons) drawSprite(icon.x, icon.y, t);
    for (const Rule& r : frame.horizontal) drawHorizontalRule(r.a, r.b, r.at);
    for (const Rule& r : frame.vertical) drawVerticalRule(r.at, r.a, r.b);
}

// Blackens the first blackCells() cells of the shuffled order; the count is capped by the list's
// size, so nothing is drawn before the cells are shuffled. Cell c lands at column c % kCellColumns
// and row c / kCellColumns, so each added cell appears at a random spot.
void drawDissolve(const KVMainMenuScreen& screen) {
    const int32_t count = std::min(screen.blackCells(), int32_t(screen.dissolveCells.size()));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t cell = int32_t(screen.dissolveCells[size_t(i)]);
        const int32_t x = (cell % KVMainMenuScreen::kCellColumns) * KVMainMenuScreen::kCellSize;
        const int32_t y = (cell / KVMainMenuScreen::kCellColumns) * KVMainMenuScreen::kCellSize;
        constexpr int32_t s = KVMainMenuScreen::kCellSize;
        chainPacket(FlatQuad{command(FlatQuad::kCode, 0), xy(x, y), xy(x + s, y), xy(x, y + s), xy(x + s, y + s)});
    }
}

}  // namespace

// Rebuilds the frame from an empty arena and a black clear each time. PageGap falls to the default
// case, so the screen stays plain black between pages.
void KVMainMenuScreen::draw(Game& game) {
    currentPrimitiveBuffer().reset();
    screen::chainClear(0);
    switch (state) {
        case Title: drawTitleLogo(game, *this); break;
        case PageShown:
        case PageLeaving:
        case PageEntering:
            // The page picture is skipped when the texture is missing or the page is out of range,
            // but the dissolve still draws.
            if (instructionsTexture && page >= 0 && page < kPageCount) drawPage(*instructionsTexture, page);
            drawDissolve(*this);
            break;
        default: break;
    }
}
