// The Game's 2D layers over the scene: the overlays in their order, the
// screen fade, the photo-mode caption and the capture effect's frame.
#include <game/Game.h>

#include "CaptureEffect.h"
#include "CinemaFrames.h"
#include "HudSprites.h"
#include "ScreenTints.h"

#include <engine/draw2d/SpriteDraw.h>
#include <game/render/ScreenPackets.h>
#include <game/ui/DialogueBox.h>
#include <game/ui/UiBox.h>
#include <game/ui/UiFrame.h>
#include <game/ui/UiText.h>

namespace {

constexpr const char kPhotoModeCaption[] = "Photo Mode";

}  // namespace

// Steps the letterbox and, while a notice is active, the notification arrow as it draws, so both
// advance once per call.
void Game::drawOverlays() {
    stepLetterbox(letterboxHeight, letterboxGrowing);
    drawLetterbox(letterboxHeight);
    if (firstPersonActive) drawFirstPersonBorder();
    if (dialogueBox.open) drawDialogueFrame(dialogueBox, font, fontI, uiTexture);

    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    // The UI page is chained once here for the sleep bubbles, which do not chain a page
    // themselves.
    chainTexturePage(psxGpu, arena, uiTexture.tpage);
    if (player.sleeping) drawSleepBubble(player, camera, uiTexture, cursorFrame);
    for (const CharacterObject& npc : characters)
        if (npc.active && npc.sleeping) drawSleepBubble(npc, camera, uiTexture, cursorFrame);

    if (bedCountdown.active) drawBedCountdown(uiTexture, bedCountdown.visible, bedCountdown.value);
    if (itemGetIcon.visible) drawItemGetIcon(uiTexture, camera, player.position, itemGetIcon.rise);

    if (notification.active) {
        drawUIBox(49, 161, 222, 30, true);
        drawTextShadowedWithTPage(notification.text.data(), shownCharacters(notification), notification.x,
                                  notification.y, font);
        // The arrow is stepped only while the notice is active, and it is drawn only on frames the
        // step reports lit.
        if (stepNotificationArrow(notification, frameDt)) drawNotificationArrow(uiTexture);
    }
}

void Game::drawScreenFade() { ::drawScreenFade(screenFade.level); }

void Game::drawPhotoCaption() {
    // A semi-transparent black quad, 74 by 12 pixels from (123, 201), sits behind the caption. It
    // is skipped when chainNew returns null.
    if (gpuprim::FlatQuad* q = screen::chainNew<gpuprim::FlatQuad>()) {
        q->colour = gpuprim::command(gpuprim::FlatQuad::kCode, 0) | gpuprim::kSemiTransparent;
        q->xy0 = gpuprim::xy(123, 201);
        q->xy1 = gpuprim::xy(197, 201);
        q->xy2 = gpuprim::xy(123, 213);
        q->xy3 = gpuprim::xy(197, 213);
    }
    drawDialogueFrame(photoHelpBox, font, fontI, uiTexture);
    drawTexturedRect(17, 16, 140, 115, uiTexture);
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    // Two sprites at x 123 and 193 flank the caption text, which starts at 131.
    drawSpriteWithTPage(arena, uiTexture, 123, 201, 16, 0, 4, 12, 0xFFFFFF, true, 6);
    drawSpriteWithTPage(arena, uiTexture, 193, 201, 20, 0, 4, 12, 0xFFFFFF, true, 6);
    // sizeof minus 1 leaves out the terminating zero, giving 10 characters.
    drawTextShadowedWithTPage(kPhotoModeCaption, sizeof(kPhotoModeCaption) - 1, 131, 202, font);
}

void Game::drawCaptureEffect() {
    // The primitive buffer is reset first, so this frame's packets hold only the capture effect.
    currentPrimitiveBuffer().reset();
    screen::chainWord(screen::kDrawModePlain);
    const CaptureSize size = captureSize(capture.step);
    if (capture.stepChanged) {
        capture.stepChanged = false;
        // On a step change while growing and not yet taken, the frame only renders the scene.
        // stepChanged is set again so that the next frame, now with taken set, goes on to the
        // reduction.
        if (!capture.taken && !capture.shrinking) {
            // Growing: this frame renders the new scene into the capture
            // area and shows nothing else.
            capture.stepChanged = true;
            render(false);
            capture.taken = true;
            return;
        }
        // When shrinking, the capture is first copied from the last buffer shown, once per
        // capture.
        if (!capture.taken) {
            chainCaptureCopy(lastShownBufferTop());
            capture.taken = true;
        }
        chainCaptureReduction(size);
    }
    chainCaptureStretch(size);
}
