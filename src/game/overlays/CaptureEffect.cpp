/*
 * Builds the mosaic effect from GPU packets and steps its timing. chainCaptureCopy copies the last
 * shown frame into the capture area. chainCaptureReduction draws that copy, shrunk to
 * captureSize(step), into the reduction area. chainCaptureStretch then draws the reduced picture
 * back over the whole screen, so each reduced texel becomes a block; the three must run in that
 * order for the stretch to read the current reduction. startCapture and stepCaptureCountdown keep
 * the step, which moves only once the picture is marked taken.
 */
#include "CaptureEffect.h"

#include <game/render/ScreenPackets.h>

namespace {

// Sizes are in raw 4.12 units, so the repeated 0.8 factors keep their fractions from step to step.
constexpr int32_t kFullWidth = 320 * 4096;
constexpr int32_t kFullHeight = 240 * 4096;
constexpr int32_t kMaxWidth = 256 * 4096;
constexpr int32_t kMinWidth = 4 * 4096;
// 15-bit direct-colour texture pages: the capture area's two pages (x 704
// and 832) and the reduction area's (x 320, y 256).
constexpr uint16_t kCapturePageLeft =
    gp0::DrawModeWord::page(11, false).with(gp0::TextureDepth::Direct15).with(gp0::SemiTransparency::Add).raw;
constexpr uint16_t kCapturePageRight =
    gp0::DrawModeWord::page(13, false).with(gp0::TextureDepth::Direct15).with(gp0::SemiTransparency::Add).raw;
constexpr uint16_t kReductionPage = gp0::DrawModeWord::page(5, true).with(gp0::TextureDepth::Direct15).raw;
static_assert(kCapturePageLeft == 0x12B && kCapturePageRight == 0x12D && kReductionPage == 0x115);
// The reduction area as a draw environment: (320,256)..(575,447), offset (320,256).
constexpr gpuprim::DrawEnvironment kReductionEnvironment =
    gpuprim::DrawEnvironment::make(kReductionAreaX, kReductionAreaY, kReductionAreaX + 255, kReductionAreaY + 191,
                                   kReductionAreaX, kReductionAreaY);
constexpr uint32_t kTexelsUnchanged = 0x808080;

// The quad is skipped if the chain has no room for it; the page word is carried in the second
// vertex's texture coordinate.
void chainTexturedQuad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t u0, uint8_t v0, uint8_t u1, uint8_t v1,
                       uint16_t page) {
    gpuprim::FlatTexturedQuad* q = screen::chainNew<gpuprim::FlatTexturedQuad>();
    if (!q) return;
    q->colour = gpuprim::command(gpuprim::FlatTexturedQuad::kCode, kTexelsUnchanged);
    q->xy0 = gpuprim::xy(x0, y0);
    q->uv0 = gpuprim::texcoord(u0, v0);
    q->xy1 = gpuprim::xy(x1, y0);
    q->uv1 = gpuprim::texcoord(u1, v0, page);
    q->xy2 = gpuprim::xy(x0, y1);
    q->uv2 = gpuprim::texcoord(u0, v1);
    q->xy3 = gpuprim::xy(x1, y1);
    q->uv3 = gpuprim::texcoord(u1, v1);
}

}  // namespace

CaptureSize captureSize(int32_t step) {
    int32_t w = kFullWidth, h = kFullHeight;
    if (step >= 0) {
        // Runs step + 1 reductions by 4096/5120 = 0.8 and stops once the width is under 4 pixels:
        // step 0 gives 256x192, and step 1 gives 204x153.
        for (int32_t i = 0; i <= step && w >= kMinWidth; ++i) {
            w = int32_t(int64_t(w) * 4096 / 5120);
            h = int32_t(int64_t(h) * 4096 / 5120);
        }
    }
    CaptureSize size;
    if (step < 0 || w > kMaxWidth)
        size = {256, 192, 0};
    else if (w < kMinWidth)
        size = {4, 3, 0};
    else
        size = {w / 4096, h / 4096, 0};
    // Half the width: a width of 204 gives a split of 102.
    size.split = size.width / 2;
    return size;
}

void chainCaptureCopy(int16_t sourceTop) {
    screen::chainWord(screen::kMaskSet);
    // Black fill first, then a copy of the 320x240 picture starting at buffer row sourceTop.
    screen::chainFill(kCaptureAreaX, kCaptureAreaY, screen::kWidth, screen::kHeight, 0);
    screen::chainPacket(screen::VramCopy{gpuprim::command(screen::VramCopy::kCode, 0), gpuprim::xy(0, sourceTop),
                                         gpuprim::xy(kCaptureAreaX, kCaptureAreaY),
                                         screen::size(screen::kWidth, screen::kHeight)});
}

void chainCaptureReduction(const CaptureSize& size) {
    // Cleared each time so that a larger earlier reduction leaves nothing behind; the environment
    // makes quad coordinates relative to (320, 256).
    screen::chainFill(kReductionAreaX, kReductionAreaY, 256, 192, 0);
    screen::chainPacket(kReductionEnvironment);
    const int16_t w = int16_t(size.width), h = int16_t(size.height), split = int16_t(size.split);
    // The left quad reads captured columns 0 to 160 from the page at x 704. The right one reads u
    // 32 to 192 of the page at x 832, which is captured columns 160 to 320.
    chainTexturedQuad(0, 0, split, h, 0, 0, 160, 240, kCapturePageLeft);
    chainTexturedQuad(split, 0, w, h, 32, 0, 192, 240, kCapturePageRight);
}

void chainCaptureStretch(const CaptureSize& size) {
    screen::chainDisplayEnvironment();
    screen::chainClear(0);
    // Only the reduced texels are read: at 204x153 each one covers about 1.6 screen pixels.
    chainTexturedQuad(0, 0, screen::kWidth, screen::kHeight, 0, 0, uint8_t(size.width - 1), uint8_t(size.height - 1),
                      kReductionPage);
}

int16_t lastShownBufferTop() { return gpu->previousDisplayRect().y; }

void startCapture(CaptureEffect& capture, bool shrinking) {
    capture.stepChanged = true;
    capture.countdown = capture.interval;
    // Shrinking starts from step 0 and sharpening from maxSteps; taken is cleared, so nothing
    // steps until the picture is taken.
    capture.step = shrinking ? 0 : capture.maxSteps;
    capture.shrinking = shrinking;
    capture.taken = false;
}

bool stepCaptureCountdown(CaptureEffect& capture, Fixed dt) {
    if (!capture.taken) return false;
    // Counts down in raw 4.12 units. With interval 205 and a dt of 68 (about 1/60 s) it goes 205,
    // 137, 69, 1, -67, so the step moves on the fourth frame.
    capture.countdown -= dt.raw();
    if (capture.countdown >= 0) return false;
    bool over = false;
    if (capture.shrinking) {
        // Breaking up stops at maxSteps and never reports the effect over.
        capture.step = capture.step + 1 < capture.maxSteps ? capture.step + 1 : capture.maxSteps;
    } else {
        capture.step -= 1;
        over = capture.step <= 0;
    }
    // Reset to the full interval, dropping the overshoot.
    capture.countdown = capture.interval;
    capture.stepChanged = true;
    return over;
}
