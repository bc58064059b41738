/*
 * Starts and draws the sparkle ring. measureScreenHeight projects the middle and the top of a
 * height above the position and turns their screen distance into the starting size, resetting the
 * angle and the time. Each frame, drawSparkleRing projects the middle again, chooses the blending
 * by size and the colour by angle. It then chains six flat triangles a sixth of a turn apart on a
 * circle of radius size, each turned by its own angle.
 */
#include "SparkleRingDraw.h"

#include <engine/math/Trigonometry.h>
#include <engine/view/Camera.h>
#include <engine/view/GteLoad.h>
#include <game/render/ScreenPackets.h>

namespace {

constexpr int kSparkles = 6;
constexpr int32_t kSparkleStep = 341;  // a sixth of a turn
// Sizes are in 4.12 pixels. Above 60 the ring uses the dithered quarter mode, above 50 the
// dithered mode, and otherwise it is plain and opaque.
constexpr int32_t kQuarterBlendSize = 0x3C000;
constexpr int32_t kAverageBlendSize = 0x32000;
constexpr int32_t kRingDuration = 3072;

int32_t halfTowardZero(int32_t v) { return v / 2; }

}  // namespace

uint32_t sparkleRingColour(int32_t angle) {
    const Angle a = wrapAngle(angle);
    if (a < -341) return 0x8080FF;
    if (a <= 340) return 0x945DC8;
    return 0xD9A5F1;
}

void drawSparkleRing(SparkleRing& ring, const Camera& camera, const psyqo::Vec3& position) {
    uint32_t at = 0;
    camera.project(position + psyqo::Vec3::fromRaw(0, halfTowardZero(ring.height), 0), at);
    ring.screenX = gpuprim::xOf(at);
    ring.screenY = gpuprim::yOf(at);

    const int32_t size = ring.size.raw();
    const uint32_t colour = sparkleRingColour(ring.angle);
    bool semiTransparent = true;
    if (size > kQuarterBlendSize) {
        screen::chainWord(screen::kDrawModeDitheredQuarter);
    } else if (size > kAverageBlendSize) {
        screen::chainWord(screen::kDrawModeDithered);
    } else {
        screen::chainWord(screen::kDrawModePlain);
        semiTransparent = false;
    }

    // The triangle half-width is 614/4096 (about 0.15) of the size, so a 40-pixel size gives r =
    // 6; each triangle is 2r wide and 2r tall.
    const int32_t r = screen::nearestWhole(int64_t(size) * 614 / 4096);
    for (int k = 0; k < kSparkles; ++k) {
        // The first sparkle sits a quarter turn (512) behind the ring angle.
        const Angle theta = ring.angle - 512 + kSparkleStep * k;
        const int32_t cx = ring.screenX + screen::nearestWhole(int64_t(size) * fixedSin(theta) / 4096);
        const int32_t cy = ring.screenY - screen::nearestWhole(int64_t(size) * fixedCos(theta) / 4096);
        gpuprim::FlatTriangle* t = screen::chainNew<gpuprim::FlatTriangle>();
        // If chaining fails, the remaining sparkles are dropped; the draw mode stays chained.
        if (!t) return;
        t->colour = gpuprim::command(gpuprim::FlatTriangle::kCode, colour) |
                    (semiTransparent ? gpuprim::kSemiTransparent : 0);
        t->xy0 = rotatePoint2D(-r, 0, cx, cy, theta + 512);
        t->xy1 = rotatePoint2D(r, 0, cx, cy, theta + 512);
        t->xy2 = rotatePoint2D(0, -2 * r, cx, cy, theta + 512);
    }
}

void measureScreenHeight(SparkleRing& ring, const Camera& camera, const psyqo::Vec3& position, int32_t height) {
    ring.angle = 0;
    camera.loadRotation();
    gteClearV0();
    uint32_t middle = 0;
    camera.project(position + psyqo::Vec3::fromRaw(0, halfTowardZero(ring.height), 0), middle);
    ring.screenX = gpuprim::xOf(middle);
    ring.screenY = gpuprim::yOf(middle);
    ring.height = height;
    uint32_t top = 0;
    camera.project(position + psyqo::Vec3::fromRaw(0, height, 0), top);
    // The screen span from the middle to the top is taken as 4.12 and scaled by 3072/4096. A
    // 40-pixel span gives a size of 30 pixels.
    ring.size = Fixed::fromRaw(int32_t(int64_t(ring.screenY - gpuprim::yOf(top)) * 4096 * 3072 / 4096));
    ring.time = Fixed();
    ring.duration = Fixed::fromRaw(kRingDuration);
}
