// The console's prompt over the dimmed room: the question, its two answers
// and the cursor, and a legend of the mini-game's controls with its hero and
// item that slides in for "play" and out for "do not play", fading as it
// moves.
#include <game/Game.h>

#include <game/render/ScreenPackets.h>
#include <game/ui/UiPackets.h>
#include <game/ui/UiSprite.h>

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>

namespace {

using gp0::DrawModeWord;
using gp0::SemiTransparency;

constexpr uint32_t kPromptWhite = 0xFFFFFF;
constexpr uint32_t kLegendRed = 0x0000FF;
// Slid all the way out to the left: nothing of the legend shows.
constexpr int32_t kSlidOut = -8;

// A piece of the instruction picture at a screen position.
struct PromptPiece {
    int16_t x, y;
    uint8_t u, v;
    uint16_t w, h;
};
constexpr PromptPiece kQuestion{112, 50, 160, 156, 96, 20};
constexpr PromptPiece kYes{137, 104, 176, 48, 30, 10};
constexpr PromptPiece kNo{137, 116, 206, 48, 18, 10};
constexpr PromptPiece kLegendWhite[] = {
    {111, 158, 176, 58, 73, 9},
    {129, 170, 224, 48, 23, 9},
};
constexpr PromptPiece kLegendRedPieces[] = {
    {106, 186, 192, 68, 7, 7},  {115, 186, 199, 68, 7, 7},  {125, 186, 208, 67, 27, 7},
    {165, 187, 236, 68, 2, 6},  {172, 186, 176, 75, 24, 7}, {113, 196, 240, 67, 9, 9},
    {125, 196, 208, 67, 23, 7}, {165, 198, 235, 68, 2, 6},  {172, 197, 200, 75, 22, 9},
};
constexpr uint8_t kPromptCursorU = 176, kPromptCursorV = 67;
constexpr uint16_t kCursorW = 14, kCursorH = 8;
constexpr int16_t kCursorX = 121, kCursorYesY = 106, kCursorNoY = 118;

void piece(const TextureInfo& texture, const PromptPiece& p, int32_t shift, uint32_t colour) {
    drawSpriteWithTPage(currentPrimitiveBuffer(), texture, int16_t(p.x + shift), p.y, p.u, p.v, p.w, p.h, colour,
                        false, kSingleClut);
}

// The legend fades while it is away from its place: a quarter added when
// 5 or more pixels off, half blended at 3 and 4.
uint16_t slidingPage(uint16_t page, int32_t offset, uint16_t atRest) {
    if (offset >= 5) return DrawModeWord{page}.with(SemiTransparency::AddQuarter).dithered().raw;
    if (offset == 3 || offset == 4) return DrawModeWord{page}.with(SemiTransparency::Average).dithered().raw;
    return atRest;
}

}  // namespace

void Game::drawPromptPanel() {
    ui::chainWord(gpuprim::drawMode(DrawModeWord{0}.dithered()));
    ui::chainFlatQuad(0, 0, screen::kWidth, screen::kHeight, 0, true);

    const TextureInfo* instructions = mainMenu.instructionsTexture;
    if (!instructions) return;
    const uint16_t undithered = DrawModeWord{instructions->tpage}.dithered(false).raw;
    ui::chainWord(gpuprim::drawMode(undithered));
    piece(*instructions, kQuestion, 0, kPromptWhite);
    drawSprite(102, 57, *instructions);
    drawSprite(209, 57, *instructions);
    piece(*instructions, kYes, 0, kPromptWhite);
    piece(*instructions, kNo, 0, kPromptWhite);
    piece(*instructions, {kCursorX, prompt.choice == 1 ? kCursorNoY : kCursorYesY, kPromptCursorU, kPromptCursorV, kCursorW, kCursorH},
          0, kPromptWhite);

    const int32_t l = screen::nearestWhole(prompt.slide.raw());
    if (l == kSlidOut) return;
    ui::chainWord(gpuprim::drawMode(slidingPage(instructions->tpage, l, undithered)));
    spriteSemiTransparency = l != 0;
    for (const PromptPiece& p : kLegendWhite) piece(*instructions, p, l, kPromptWhite);
    for (const PromptPiece& p : kLegendRedPieces) piece(*instructions, p, l, kLegendRed);

    const TextureInfo& zibo = ziboScreen.texture;
    const uint16_t ziboPage = l == 0 ? DrawModeWord{zibo.tpage}.dithered(false).raw : zibo.tpage;
    ui::chainWord(gpuprim::drawMode(slidingPage(zibo.tpage, l, ziboPage)));
    drawSpriteWithClut(currentPrimitiveBuffer(), zibo, int16_t(l + 94), 151, 192, 32, 16, 16, 4);
    drawSpriteWithClut(currentPrimitiveBuffer(), zibo, int16_t(l + 156), 171, 168, 0, 6, 6, 3);
    spriteSemiTransparency = false;
}
