// The mini-game's picture inside the TV: a black picture area, what the
// phase shows (title, ready, the field with hero, items and score, game
// over), the logo fading in below, the TV's border and the room's tints.
#include <game/screens/ZiboScreen.h>

#include "ZiboField.h"

#include <game/Game.h>
#include <game/ui/UiBox.h>
#include <game/ui/UiPackets.h>

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <engine/packets/GpuPrimitives.h>
#include <pc/gpu/PsxGpu.h>

namespace {

using gp0::DrawModeWord;
using gp0::SemiTransparency;

// The TV picture area and the field inside it.
constexpr int32_t kPictureLeft = 60, kPictureTop = 38, kPictureRight = 260, kPictureBottom = 184;
// The sky part, from kFieldTop to kGroundTop, is filled only while the death flash is lit; the
// ground band, from kGroundTop to kGroundBottom, is filled every frame.
constexpr int32_t kFieldLeft = 68, kFieldTop = 47, kFieldRight = 252, kGroundTop = 161, kGroundBottom = 177;
constexpr uint32_t kPictureBlack = 0x000000;
constexpr uint32_t kDeathRed = 0x0000FF;
constexpr uint32_t kGroundGreen = 0x006300;
constexpr uint32_t kDigitWhite = 0xFFFFFF;
constexpr uint32_t kBorderColour = 0x0A0026;
constexpr uint32_t kCornerColour = 0x555555;

// Colour tables of "zibo.tim".
enum Clut : int32_t {
    kTitleClut = 0,
    kTextClut = 1,
    kSceneryClut = 2,
    kFallingClut = 3,
    kHeroClut = 4,
    kSceneryDyingClut = 5,
    kBouncingClut = 6,
    kLogoClut = 8,
};

// Texel regions of "zibo.tim".
struct Region {
    // Texel position (u, v) within the texture's page, and the size in texels.
    uint8_t u, v;
    uint16_t w, h;
};
constexpr Region kTitlePicture{0, 0, 146, 57};
constexpr Region kPressStart{0, 57, 78, 5};
constexpr Region kHighScoreWord{0, 62, 57, 5};
constexpr Region kQuitHint{0, 67, 59, 7};
constexpr Region kReadyWord{64, 67, 38, 5};
constexpr Region kBonusWord{80, 72, 39, 5};
constexpr Region kScoreWord{18, 62, 39, 5};
constexpr Region kStartWord{40, 57, 38, 5};
constexpr Region kGameOverWord{64, 62, 70, 5};
constexpr Region kPopup10{60, 74, 6, 5};
constexpr Region kPopup300{68, 74, 11, 5};
constexpr Region kItem{168, 0, 6, 6};
constexpr Region kLogo{0, 80, 100, 13};
// Digit n sits at u = 6n on row v 74: the digit 7 is at u 42.
constexpr uint8_t kDigitV = 74;
constexpr uint16_t kDigitW = 6, kDigitH = 5;
constexpr uint8_t kCloudU = 148, kCloudDyingU = 176;
constexpr uint16_t kCloudW = 20, kCloudH = 9;
constexpr uint16_t kHeroSize = 16;
// In hidden mode the hero's picture is taken 32 texel rows lower.
constexpr uint8_t kHiddenHeroRows = 32;

// The hero's picture by walk frame: u facing right, u facing left, v.
struct HeroPicture {
    uint8_t uRight, uLeft, v;
};
constexpr HeroPicture kHeroPictures[4] = {
    {160, 192, 32},  // standing
    {160, 192, 16},  // step 1
    {176, 208, 16},  // step 2
    {175, 207, 32},  // jumping: one texel left of the steps
};

// The logo fades in: faint, then half blended, then opaque.
constexpr int32_t kLogoHalfFrom = 207;
// A frameCounter below 207 draws the logo faint, 207 to 214 half blended, and 215 onward opaque.
constexpr int32_t kLogoOpaqueFrom = 215;

// Holds the texture and the primitive buffer that is current when it is made; every sprite it
// draws goes into that buffer.
class Painter {
public:
    explicit Painter(const TextureInfo& texture) : texture(texture), arena(currentPrimitiveBuffer()) {}

    void sprite(int32_t x, int32_t y, Region r, int32_t clut) {
        drawSpriteWithClut(arena, texture, int16_t(x), int16_t(y), r.u, r.v, r.w, r.h, clut);
    }
    void tinted(int32_t x, int32_t y, Region r, uint32_t colour, bool withPage, int32_t clut) {
        drawSpriteWithTPage(arena, texture, int16_t(x), int16_t(y), r.u, r.v, r.w, r.h, colour, withPage, clut);
    }
    // Five digits, least significant at x and each next one 8 pixels left.
    void number(int32_t value, int32_t x, int32_t y, bool tintedDigits) {
        // Always draws five digits, leading zeros included: 1234 at x 243 draws 4 at 243, 3 at
        // 235, 2 at 227, 1 at 219 and 0 at 211.
        for (int i = 0; i < 5; ++i, value /= 10, x -= 8) {
            const Region digit{uint8_t(kDigitW * (value % 10)), kDigitV, kDigitW, kDigitH};
            if (tintedDigits)
                tinted(x, y, digit, kDigitWhite, false, kTextClut);
            else
                sprite(x, y, digit, kTextClut);
        }
    }
    // Chains a draw-mode word; the sprites after it use that page and mode until the next word.
    void page(uint16_t word) { ui::chainWord(gpuprim::drawMode(word)); }
    void pageUndithered() { page(DrawModeWord{texture.tpage}.dithered(false).raw); }

    const TextureInfo& texture;
    PrimitiveBuffer& arena;
};

void drawTitlePicture(const ZiboScreen& z, Painter& p) {
    // Uses the page word as stored, without the undithered change that the other phases make.
    p.page(z.texture.tpage);
    p.sprite(86, 56, kTitlePicture, kTitleClut);
    p.sprite(122, 130, kPressStart, kTextClut);
    p.sprite(108, 147, kHighScoreWord, kTextClut);
    p.number(z.highScore, 206, 147, true);
    p.sprite(130, 164, kQuitHint, kTextClut);
}

void drawField(const ZiboScreen& z, Painter& p) {
    // Flashing happens only while dying; the same flag swaps the cloud picture and its colour
    // table.
    const bool flashing = z.state == ZiboDying && z.deathFlash;
    if (flashing) ui::chainFlatQuad(kFieldLeft, kFieldTop, kFieldRight, kGroundTop, kDeathRed);
    ui::chainFlatQuad(kFieldLeft, kGroundTop, kFieldRight, kGroundBottom, kGroundGreen);
    p.pageUndithered();
    if (z.bonusTimer.raw() > 0) {
        p.tinted(141, 114, kBonusWord, kDeathRed, true, kTitleClut);
        int32_t x = 146;
        // The bonus figure is drawn digit by digit, 1 0 0 0, at x 146, 154, 162 and 170.
        for (int digit : {1, 0, 0, 0}) {
            p.tinted(x, 121, {uint8_t(kDigitW * digit), kDigitV, kDigitW, kDigitH}, kDeathRed, false, kTitleClut);
            x += 8;
        }
    }
    const Region cloud{flashing ? kCloudDyingU : kCloudU, 0, kCloudW, kCloudH};
    const int32_t cloudClut = flashing ? kSceneryDyingClut : kSceneryClut;
    p.sprite(100, 99, cloud, cloudClut);
    p.sprite(196, 77, cloud, cloudClut);
    // Items are drawn first, then the hero, then the popups, so the popups appear over the hero.
    p.sprite(zibo::toPixels(z.fallingX), zibo::toPixels(z.fallingY), kItem, kFallingClut);
    p.sprite(zibo::toPixels(z.bouncingX), zibo::toPixels(z.bouncingY), kItem, kBouncingClut);
    p.sprite(163, 169, kScoreWord, kTextClut);
    p.number(z.score, 243, 169, false);
    // & 3 keeps the index inside the four pictures.
    const HeroPicture& hero = kHeroPictures[z.walkFrame & 3];
    const uint8_t v = uint8_t(hero.v + (z.hiddenMode ? kHiddenHeroRows : 0));
    p.sprite(zibo::toPixels(z.heroX), zibo::toPixels(z.heroY),
             {z.facingRight ? hero.uRight : hero.uLeft, v, kHeroSize, kHeroSize}, kHeroClut);
    if (z.fallingPopupTimer.raw() > 0) p.sprite(z.fallingPopupX, z.fallingPopupY, kPopup10, kTextClut);
    if (z.bouncingPopupTimer.raw() > 0) p.sprite(z.bouncingPopupX, z.bouncingPopupY, kPopup300, kTextClut);
    // newGame clears playFrames, so the start word shows for the first 60 frames of each game.
    if (z.playFrames < 60) p.sprite(142, 111, kStartWord, kTextClut);
}

void drawLogo(const ZiboScreen& z, Painter& p) {
    // In the opaque phase no draw-mode word is chained, so the logo uses the mode left by the
    // phase's own drawing.
    const bool faint = z.frameCounter < kLogoHalfFrom;
    const bool half = !faint && z.frameCounter < kLogoOpaqueFrom;
    if (faint) {
        p.page(DrawModeWord{z.texture.tpage}.with(SemiTransparency::AddQuarter).dithered().raw);
    } else if (half) {
        p.page(DrawModeWord{z.texture.tpage}.with(SemiTransparency::Average).dithered().raw);
    }
    // Semi-transparency is on only for this sprite and is turned off right after it.
    spriteSemiTransparency = faint || half;
    p.sprite(110, 187, kLogo, kLogoClut);
    spriteSemiTransparency = false;
}

void drawScreenBorder() {
    // Each line stops one pixel short of the box's outer corners, and the four dots mark the
    // corners just inside them. The outline frames the field at (67, 46), 186 by 132.
    ui::chainWord(gpuprim::drawMode(uint16_t(0)));
    ui::chainLine(61, 39, 258, 39, kBorderColour);
    ui::chainLine(60, 40, 60, 183, kBorderColour);
    ui::chainLine(61, 184, 258, 184, kBorderColour);
    ui::chainLine(259, 40, 259, 183, kBorderColour);
    const uint32_t corners[4] = {gpuprim::xy(61, 40), gpuprim::xy(258, 40), gpuprim::xy(61, 183),
                                 gpuprim::xy(258, 183)};
    for (const uint32_t& corner : corners) drawDot(&corner, &kCornerColour);
    drawUIBox(61, 40, 198, 144, false);
    drawRectOutline(*gpu, currentPrimitiveBuffer(), 67, 46, 186, 132, kBorderColour);
}

// The room's tints reach the TV picture too.
void drawTints(const Sky& sky) {
    const DrawModeWord plain{0};
    // Subtract first, then add, each over the whole picture area including the border, with each
    // tint masked to its colour bits.
    ui::chainWord(gpuprim::drawMode(plain.with(SemiTransparency::Subtract)));
    ui::chainFlatQuad(kPictureLeft, kPictureTop, kPictureRight, kPictureBottom, sky.subtractTint & gpuprim::kColourMask,
                      true);
    ui::chainWord(gpuprim::drawMode(plain.with(SemiTransparency::Add)));
    ui::chainFlatQuad(kPictureLeft, kPictureTop, kPictureRight, kPictureBottom, sky.addTint & gpuprim::kColourMask, true);
}

}  // namespace

void ZiboScreen::draw(Game& game) { drawPicture(game.sky); }

void ZiboScreen::drawPicture(const Sky& sky) {
    // After the first frames only the picture is drawn: the room around the
    // TV stays as the last 3D frames left it.
    if (frameCounter >= 10) currentPrimitiveBuffer().reset();
    ui::chainWord(gpuprim::drawMode(uint16_t(0)));
    // Black goes down first, so each phase draws over a cleared picture area.
    ui::chainFlatQuad(kPictureLeft, kPictureTop, kPictureRight, kPictureBottom, kPictureBlack);

    Painter p(texture);
    switch (state) {
    case ZiboTitle:
        drawTitlePicture(*this, p);
        break;
    case ZiboReady:
        p.pageUndithered();
        p.sprite(142, 110, kReadyWord, kTextClut);
        break;
    case ZiboPlaying:
    case ZiboDying:
        drawField(*this, p);
        break;
    case ZiboGameOver:
        p.pageUndithered();
        p.sprite(125, 110, kGameOverWord, kTextClut);
        // The final score stays in the place it had during play.
        p.number(score, 243, 169, true);
        break;
    default:
        break;
    }
    // The logo sits at y 187, below the picture area, so the tints chained last do not cover it.
    if (logoShown) drawLogo(*this, p);
    drawScreenBorder();
    drawTints(sky);
}
