// The pause menu's picture: the paused world at half brightness, then the
// main page (entries, status panel with the portrait) or the item grid.
#include "PauseMenu.h"

#include <game/Game.h>
#include <game/render/ScreenPackets.h>
#include <game/items/ItemTexts.h>
#include <game/ui/MenuHighlight.h>
#include <game/ui/UiBox.h>
#include <game/ui/UiFrame.h>
#include <game/ui/UiText.h>

#include <engine/core/StringTable.h>
#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

#include <cstring>

using namespace gpuprim;

namespace {

// The dimmed text goes through the plain shadowed call; bright and brightId use the variant that
// also sets the texture page.
void shadowed(eastl::string_view text, int16_t x, int16_t y, const Font& font, bool dimmed) {
    drawTextShadowed(text.data(), text.size(), x, y, font, dimmed);
}
void bright(eastl::string_view text, int16_t x, int16_t y, const Font& font) {
    drawTextShadowedWithTPage(text.data(), text.size(), x, y, font);
}
void brightId(StringHash id, int16_t x, int16_t y, const Font& font) {
    const eastl::string& s = getString(id);
    drawTextShadowedWithTPage(s.data(), s.size(), x, y, font);
}

using screen::chainPacket;

// Half background plus half black over the whole frame.
void darkenFrame() {
    // The blend mode has to be chained before the quad, or the quad would be drawn opaque black.
    chainPacket(Word{drawMode(gp0::DrawModeWord{0}.with(gp0::SemiTransparency::Average).dithered())});
    chainPacket(FlatQuad{command(FlatQuad::kCode, 0) | kSemiTransparent, xy(0, 0), xy(320, 0), xy(0, 240),
                         xy(320, 240)});
}

void drawItemPage(Game& game, const PauseMenu& menu) {
    const TextureInfo& ui = game.uiTexture;
    drawTexturedRect(1, 1, 318, 30, ui);
    drawTexturedRect(1, 33, 318, 206, ui);
    // Odd cursors go to the right column at x 165 and even ones to the left at x 4, with one
    // 16-pixel row per pair: cursor 3 gives x 165, y 58.
    drawMenuHighlight(menu.cursor % 2 ? 165 : 4, int16_t((menu.cursor / 2) * 16 + 42), 152, ui, menu.blink);
    const auto& items = game.ownedItems;
    if (items.empty()) return;
    // The description of the item under the cursor shows only when the cursor is inside the list.
    if (menu.cursor >= 0 && size_t(menu.cursor) < items.size())
        bright(itemText(items[size_t(menu.cursor)], true), 8, 11, game.font);
    for (size_t i = 0; i < items.size(); ++i) {
        // Every item except Instructions is dimmed unless game.isDreaming is set.
        const bool dimmed = items[i] != KV::Item::Instructions && !game.isDreaming;
        const int16_t y = int16_t((i / 2) * 16 + 43);
        const bool right = i % 2 == 1;
        shadowed(itemText(items[i], false), right ? 169 : 8, y, game.font, dimmed);
        shadowed(":", right ? 290 : 129, y, game.font, dimmed);
        shadowed("1", right ? 305 : 144, y, game.font, dimmed);
    }
}

// The portrait's screen x, its texel offset in the UI texture, its height and its colour table;
// the width is always 16.
struct Portrait {
    int16_t x;
    uint8_t u, v;
    uint16_t height;
    int32_t clut;
};
constexpr Portrait kHatPortrait{109, 0, 32, 28, 12};
constexpr Portrait kPortrait{108, 32, 0, 28, 7};
constexpr Portrait kHeadTurnedPortrait{108, 16, 32, 30, 15};

void drawStatusIcon(const TextureInfo& ui) {
    constexpr uint32_t kIconShadow = 0x360A2C;
    constexpr uint32_t kIconTop = 0x42293D, kIconBottom = 0x18001A;
    constexpr int32_t kIconClut = 8;
    // A tinted copy is drawn first as the shadow, then the gouraud quad one pixel up and left,
    // shading from kIconTop to kIconBottom.
    drawSpriteTinted(currentPrimitiveBuffer(), ui, 247, 28, 16, 16, 12, 12, kIconShadow, kIconClut);
    const uint8_t u0 = uint8_t(ui.u + 16), u1 = uint8_t(ui.u + 28), v0 = uint8_t(ui.v + 16), v1 = uint8_t(ui.v + 28);
    // The first texcoord carries the colour table and the second the texture page, as the
    // textured-polygon packet expects.
    chainPacket(TexturedGouraudQuad{command(TexturedGouraudQuad::kCode, kIconTop), xy(246, 27),
                                    texcoord(u0, v0, selectClut(ui, kIconClut)), kIconTop, xy(258, 27),
                                    texcoord(u1, v0, ui.tpage), kIconBottom, xy(246, 39), texcoord(u0, v1),
                                    kIconBottom, xy(258, 39), texcoord(u1, v1)});
}

void drawProgress(const Font& font, int32_t owned) {
    // a is entry owned - 1 and b is entry owned, each -1 outside the table; with 3 owned, a =
    // 2·5/2 = 5 and b = 3·6/2 = 9.
    const int32_t a = owned >= 1 && owned <= PauseMenu::kProgressCount ? PauseMenu::progressEntry(owned - 1) : -1;
    const char* text = formatInt(a);
    // Numbers below 10 start 8 pixels further right, so one- and two-digit values end at the same
    // place.
    drawTextShadowedWithTPage(text, std::strlen(text), a < 10 ? 189 : 181, 43, font);
    bright("/", 194, 43, font);
    const int32_t b = owned <= PauseMenu::kProgressCount - 1 ? PauseMenu::progressEntry(owned) : -1;
    text = formatInt(b);
    drawTextShadowedWithTPage(text, std::strlen(text), b < 10 ? 236 : 228, 43, font);
    bright("0/", 277, 43, font);
    bright("0", 306, 43, font);
}

void drawMainPage(Game& game, const PauseMenu& menu) {
    const TextureInfo& ui = game.uiTexture;
    const Font& font = game.font;
    drawTexturedRect(1, 1, 86, 46, ui);
    drawTexturedRect(89, 1, 230, 238, ui);
    drawTexturedRect(1, 209, 86, 30, ui);
    drawMenuHighlight(4, menu.cursor == PauseMenu::PhotoModeEntry ? 26 : 10, 80, ui, menu.blink);

    // The hat portrait wins over the turned head, which wins over the plain one.
    const Portrait& p = game.equippedItem == KV::Item::HatAndScarf ? kHatPortrait
                        : game.headTurnedOnWake                    ? kHeadTurnedPortrait
                                                                   : kPortrait;
    drawSpriteWithClut(currentPrimitiveBuffer(), ui, p.x, 20, p.u, p.v, 16, p.height, p.clut);
    drawUIBox(92, 8, 48, 48, false);

    brightId("MENU_EFFECTS", 8, 11, font);
    brightId("MENU_PHOTO_MODE", 8, 27, font);
    brightId("MENU_SEFALUNE", 152, 11, font);
    shadowed("E", 152, 27, font, true);
    // The count comes from ownedItemSet, not from the ownedItems list the item page walks.
    const int32_t owned = int32_t(game.ownedItemSet.size());
    const char* count = formatInt(owned);
    drawTextShadowedWithTPage(count, std::strlen(count), 170, 27, font);
    bright("1/", 276, 27, font);
    bright("1", 306, 27, font);
    drawStatusIcon(ui);
    drawProgress(font, owned);

    bright("0", 68, 219, font);
    // The font's icon glyph 0x1A beside the bottom box's count.
    constexpr char kCountIcon[] = "\x1A";
    shadowed(kCountIcon, 74, 219, font, true);
}

}  // namespace

void PauseMenu::draw(Game& game) {
    // The paused world is drawn first, then darkened; any page value other than the two pages
    // leaves only the darkened world.
    game.render(true);
    darkenFrame();
    if (page == ItemPage)
        drawItemPage(game, *this);
    else if (page == MainPage)
        drawMainPage(game, *this);
}
