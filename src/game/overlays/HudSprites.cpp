/*
 * Draws the small UI-texture sprites over the scene. The sleep bubble and the item-get icon
 * project a world point through the camera into a packed screen xy and place a sprite relative to
 * it. The bubble first rotates its head offset by the character's rotation in the GTE. The bed
 * countdown and the notification arrow chain the UI texture page and draw at fixed screen spots.
 * Only stepNotificationArrow keeps state: it flips the Notification's lit flag on a countdown, and
 * it rounds shownChars the same way shownCharacters does.
 */
#include "HudSprites.h"

#include "Notification.h"

#include <characters/character/CharacterObject.h>
#include <engine/draw2d/SpriteDraw.h>
#include <engine/view/Camera.h>
#include <engine/view/GteLoad.h>
#include <game/render/ScreenPackets.h>

namespace {

// One step of the bubble animation: a vertical offset from the projected point, a texel rectangle,
// and an on-screen size that grows from 6x6 to 14x14 as the offset rises to -15.
struct BubbleFrame {
    int16_t yOffset;
    uint8_t u, v;
    uint8_t texelWidth, texelHeight;
    int16_t width, height;
};
constexpr BubbleFrame kBubbleFrames[4] = {
    {0, 80, 9, 3, 3, 6, 6},
    {-2, 84, 9, 5, 4, 10, 8},
    {-8, 90, 9, 6, 5, 12, 10},
    {-15, 96, 9, 7, 7, 14, 14},
};
constexpr int32_t kBubbleClut = 11;
// Above the head and a little in front of the face, in the character's frame.
constexpr int16_t kBubbleUp = 640, kBubbleForward = 205;

constexpr int32_t kIconHeight = 573;
constexpr int32_t kIconClut = 9;
constexpr int32_t kIconSlideEnd = 16;
constexpr int32_t kIconAverageEnd = 20;

constexpr Fixed kArrowDarkTime = Fixed::fromRaw(410);
constexpr Fixed kArrowLitTime = Fixed::fromRaw(1229);

uint16_t pageWithoutDither(const TextureInfo& texture) { return uint16_t(texture.tpage & ~screen::kPageDither); }

}  // namespace

void drawSleepBubble(const CharacterObject& character, const Camera& camera, const TextureInfo& uiTexture,
                     int32_t cursorFrame) {
    // The offset (0, kBubbleUp, kBubbleForward) is rotated by the character's rotation. The result
    // is read back from IR1..IR3 and added to the position.
    gteLoadRotation(character.rotation);
    gteSetVertex(0, 0, kBubbleUp, kBubbleForward);
    gteRotate(0);
    const psyqo::Vec3 point = character.position + psyqo::Vec3::fromRaw(gte.IR[1], gte.IR[2], gte.IR[3]);
    gteClearV0();
    camera.loadRotation();
    uint32_t at = 0;
    camera.project(point, at);
    // The frame check comes after the projection, so the camera rotation is left in the GTE even
    // when nothing is drawn.
    if (cursorFrame < 0 || cursorFrame > 3) return;
    const BubbleFrame& f = kBubbleFrames[cursorFrame];
    drawTexturedQuad(currentPrimitiveBuffer(), uiTexture, gpuprim::xOf(at), int16_t(gpuprim::yOf(at) + f.yOffset),
                     f.u, f.v, f.texelWidth, f.texelHeight, f.width, f.height, 128, 128, 128, kBubbleClut);
}

void drawBedCountdown(const TextureInfo& uiTexture, bool lit, int32_t value) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    chainTexturePage(*gpu, arena, uiTexture.tpage);
    // The texture page is chained even while the countdown is unlit.
    if (!lit) return;
    drawSpriteWithClut(arena, uiTexture, 20, 5, 72, 0, 8, 15, 0);
    // The digit is picked by its u: 48 + 6 * value, so a value of 3 reads 6 texels starting at u
    // 66.
    drawSpriteWithClut(arena, uiTexture, 37, 9, uint8_t(48 + 6 * value), 0, 6, 8, 0);
}

void drawItemGetIcon(const TextureInfo& uiTexture, const Camera& camera, const psyqo::Vec3& playerPosition,
                     int32_t rise) {
    camera.loadRotation();
    gteClearV0();
    uint32_t at = 0;
    camera.project(playerPosition + psyqo::Vec3::fromRaw(0, kIconHeight, 0), at);
    // m is the rise in whole pixels, and the icon is drawn m pixels above the projected point. Up
    // to 16 it slides right by m with dithering off. At 17..20 it is semi-transparent with the
    // blend bits cleared. Past 20 it is semi-transparent with all blend bits set, and the x offset
    // stays at 16.
    const int32_t m = screen::nearestWhole(rise);
    uint16_t page;
    int32_t xOffset = kIconSlideEnd;
    if (m <= kIconSlideEnd) {
        page = pageWithoutDither(uiTexture);
        xOffset = m;
    } else if (m <= kIconAverageEnd) {
        page = uint16_t((uiTexture.tpage & ~screen::kPageBlendBits) | screen::kPageDither);
        spriteSemiTransparency = true;
    } else {
        page = uint16_t(uiTexture.tpage | screen::kPageBlendBits | screen::kPageDither);
        spriteSemiTransparency = true;
    }
    screen::chainWord(gpuprim::drawMode(page));
    drawSpriteWithClut(currentPrimitiveBuffer(), uiTexture, int16_t(gpuprim::xOf(at) + xOffset),
                       int16_t(gpuprim::yOf(at) - m), 48, 16, 25, 9, kIconClut);
    // The semi-transparency flag is set only around this one sprite and is cleared after it.
    spriteSemiTransparency = false;
}

size_t shownCharacters(const Notification& notification) {
    // The fractional count is rounded, and a negative count shows nothing.
    const int32_t n = screen::nearestWhole(notification.shownChars.raw());
    if (n < 0) return 0;
    return size_t(n) < notification.text.size() ? size_t(n) : notification.text.size();
}

bool stepNotificationArrow(Notification& notification, Fixed dt) {
    const int32_t n = screen::nearestWhole(notification.shownChars.raw());
    // The arrow runs only once the rounded count equals the text length exactly. Before that, its
    // timer and lit flag keep their values.
    if (n < 0 || size_t(n) != notification.text.size()) return false;
    notification.arrowTimer -= dt;
    // When the timer drops below zero the lit flag flips. Going dark reloads the timer with
    // kArrowDarkTime and reports false for this frame; lighting up reloads it with kArrowLitTime.
    if (notification.arrowTimer.raw() < 0) {
        notification.arrowLit = !notification.arrowLit;
        if (!notification.arrowLit) {
            notification.arrowTimer = kArrowDarkTime;
            return false;
        }
        notification.arrowTimer = kArrowLitTime;
    }
    return notification.arrowLit;
}

void drawNotificationArrow(const TextureInfo& uiTexture) {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    chainTexturePage(*gpu, arena, uiTexture.tpage);
    drawSpriteWithClut(arena, uiTexture, 152, 198, 80, 0, 14, 8, 10);
}
