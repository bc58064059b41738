/*
 * Builds the iris mask as a ring of 32 quads between an inner ellipse and a fixed outer circle
 * around the same centre. Each quad joins point i with the point before it, and the index wraps so
 * the last quad closes the ring. Radii up to kIrisOpaqueRadius draw opaque black. Larger ones
 * chain subtractive mode before each quad and use a grey from irisGrey, so the mask weakens as the
 * iris opens. irisCentre supplies the centre and advances the wobble phase stored in Iris on every
 * call while wobbling.
 */
#include "IrisMask.h"

#include <engine/math/Trigonometry.h>
#include <game/render/ScreenPackets.h>

namespace {

constexpr int kSegments = 32;
constexpr int64_t kOuterRadius = 450 * 4096;
constexpr int64_t kVerticalScale = 3686;  // 0.9
constexpr int32_t kCentreX = 160 * 4096;
constexpr int32_t kCentreY = 130 * 4096;

struct EllipsePoint {
    int32_t x, y;
};

// On the ellipse of radii (rx, ry) around the centre, in whole pixels.
EllipsePoint ellipsePoint(int32_t cx, int32_t cy, int64_t rx, int64_t ry, Angle a) {
    const int64_t x = cx + rx * fixedSin(a) / 4096;
    const int64_t y = cy - ry * fixedCos(a) / 4096;
    return {screen::nearestWhole(x), screen::nearestWhole(y)};
}

}  // namespace

uint8_t irisGrey(int32_t radius) {
    // 6554/4096 is about 1.6. A radius of 100 pixels (409600 raw) gives a darkening of 160, so k
    // is 95.
    const int32_t darkening = screen::nearestWhole(int64_t(radius) * 6554 / 4096);
    const int32_t k = 255 - darkening;
    return uint8_t(k < 64 ? 64 : (k > 255 ? 255 : k));
}

void drawIrisMask(int32_t centreX, int32_t centreY, int32_t radius) {
    EllipsePoint inner[kSegments], outer[kSegments];
    const int64_t verticalRadius = int64_t(radius) * kVerticalScale / 4096;
    for (int i = 0; i < kSegments; ++i) {
        // Angles step by 64, so the 32 points cover 2048 units, one full turn.
        inner[i] = ellipsePoint(centreX, centreY, radius, verticalRadius, 64 * i);
        outer[i] = ellipsePoint(centreX, centreY, kOuterRadius, kOuterRadius, 64 * i);
    }
    // Opaque quads get no draw-mode word and no semi-transparent flag; they cover the picture in
    // black.
    const bool opaque = radius <= kIrisOpaqueRadius;
    const uint32_t colour = opaque ? 0 : screen::grey(irisGrey(radius));
    for (int i = 0; i < kSegments; ++i) {
        const int previous = (i + kSegments - 1) % kSegments;
        if (!opaque) screen::chainWord(screen::kDrawModeSubtractive);
        gpuprim::FlatQuad* q = screen::chainNew<gpuprim::FlatQuad>();
        if (!q) return;
        q->colour = gpuprim::command(gpuprim::FlatQuad::kCode, colour) | (opaque ? 0 : gpuprim::kSemiTransparent);
        q->xy0 = gpuprim::xy(outer[i].x, outer[i].y);
        q->xy1 = gpuprim::xy(outer[previous].x, outer[previous].y);
        q->xy2 = gpuprim::xy(inner[i].x, inner[i].y);
        q->xy3 = gpuprim::xy(inner[previous].x, inner[previous].y);
    }
}

IrisCentre irisCentre(Iris& iris) {
    if (!iris.wobble) return {kCentreX, kCentreY};
    iris.wobblePhase += 31;
    if (iris.wobblePhase > 2048) iris.wobblePhase = 0;
    return {kCentreX + 4 * fixedSin(iris.wobblePhase), kCentreY - 4 * fixedCos(iris.wobblePhase)};
}
