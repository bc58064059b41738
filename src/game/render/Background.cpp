/*
 * Builds the background packets and chains them straight onto the screen chain rather than the
 * ordering table, so they land in call order. Overlay fog fills the screen with one flat quad
 * between mask-set and mask-off words. The sky is a stack of full-width Gouraud quads. Each band's
 * row comes from projecting its height ahead of the camera, and that row is written back into the
 * caller's band array. Stars are single dots, some with a four-dot cross. The sky and the stars
 * both project through `camera.project`, so the caller must load the camera rotation and zero V0
 * first.
 */
#include "Background.h"

#include "ScreenPackets.h"

#include <engine/math/Trigonometry.h>
#include <engine/view/Camera.h>

namespace {

constexpr int32_t kSkyReach = 0x7000;  // 7 units ahead
constexpr int32_t kBandTop = -40;
constexpr int32_t kBandBottom = 360;

// A full-width quad with both top corners in `topColour` and both bottom corners in
// `bottomColour`, which gives a vertical gradient. Only the first colour word carries the command
// code; the others are masked down to colour bits. When `chainNew` has no room the band is
// skipped.
void chainBand(int32_t top, int32_t bottom, uint32_t topColour, uint32_t bottomColour) {
    gpuprim::GouraudQuad* q = screen::chainNew<gpuprim::GouraudQuad>();
    if (!q) return;
    q->colour0 = gpuprim::command(gpuprim::GouraudQuad::kCode, topColour);
    q->xy0 = gpuprim::xy(0, top);
    q->colour1 = topColour & gpuprim::kColourMask;
    q->xy1 = gpuprim::xy(screen::kWidth, top);
    q->colour2 = bottomColour & gpuprim::kColourMask;
    q->xy2 = gpuprim::xy(0, bottom);
    q->colour3 = bottomColour & gpuprim::kColourMask;
    q->xy3 = gpuprim::xy(screen::kWidth, bottom);
}

// The semi-transparent flag is ORed into the command word, so the same colour can be drawn solid
// or blended.
void chainDot(uint32_t at, uint32_t colour, bool semiTransparent) {
    if (gpuprim::Dot* d = screen::chainNew<gpuprim::Dot>()) {
        d->colour = gpuprim::command(gpuprim::Dot::kCode, colour) | (semiTransparent ? gpuprim::kSemiTransparent : 0);
        d->xy = at;
    }
}

// Moves a packed screen position by whole pixels; for example, (100, 50) with dx -1 becomes (99,
// 50).
uint32_t offset(uint32_t at, int dx, int dy) { return gpuprim::xy(gpuprim::xOf(at) + dx, gpuprim::yOf(at) + dy); }

}  // namespace

// The mask-set word comes before the quad and the mask-off word after it, so only this quad is
// written with the mask bit.
void drawFogBackground(uint32_t colour) {
    screen::chainWord(screen::kMaskSet);
    if (gpuprim::FlatQuad* q = screen::chainNew<gpuprim::FlatQuad>()) {
        q->colour = gpuprim::command(gpuprim::FlatQuad::kCode, colour);
        q->xy0 = gpuprim::xy(0, 0);
        q->xy1 = gpuprim::xy(screen::kWidth, 0);
        q->xy2 = gpuprim::xy(0, screen::kHeight);
        q->xy3 = gpuprim::xy(screen::kWidth, screen::kHeight);
    }
    screen::chainWord(screen::kMaskOff);
}

void drawSky(const Camera& camera, uint32_t topColour, SkyBand* bands, int32_t count) {
    // With no bands nothing is drawn, and a count past `kSkyBandSlots` is cut down to the slot
    // count.
    if (count <= 0) return;
    if (count > kSkyBandSlots) count = kSkyBandSlots;
    // Ahead of the camera along its yaw: a point beside it would sit in the
    // view plane itself, where every band projects to the same row.
    const int32_t dx = int32_t(int64_t(kSkyReach) * fixedSin(camera.yaw) / 4096);
    // The division by 4096 takes the 4.12 sine or cosine back out. At a yaw whose cosine is 4096,
    // dz is 0x7000 and dx is 0.
    const int32_t dz = int32_t(int64_t(kSkyReach) * fixedCos(camera.yaw) / 4096);
    // Only bands before the last are projected; the last band's row is set below from the one
    // above it.
    for (int32_t i = 0; i + 1 < count; ++i) {
        uint32_t at = 0;
        camera.project(psyqo::Vec3::fromRaw(camera.position.x.raw() + dx, bands[i].height,
                                            camera.position.z.raw() + dz),
                       at);
        const int32_t y = gpuprim::yOf(at);
        // Clamped into -40..360; a band that projects to row 500 is kept at 360 and one at -90 is
        // kept at -40.
        bands[i].screenY = y < kBandTop ? kBandTop : (y > kBandBottom ? kBandBottom : y);
    }
    // A single band has no band above it to follow: it fills the screen.
    const int32_t above = count >= 2 ? bands[count - 2].screenY : screen::kHeight;
    // The last row is the larger of the row above and the screen height; a row of 200 above gives
    // `screen::kHeight`.
    bands[count - 1].screenY = above > screen::kHeight ? above : screen::kHeight;

    // Each quad runs from the previous band's row (0 for the first) down to its own row, blending
    // from the previous colour (`topColour` first). Rows of 100 and 240 give quads 0..100 and
    // 100..240.
    int32_t top = 0;
    uint32_t colour = topColour;
    for (int32_t k = 0; k < count; ++k) {
        chainBand(top, bands[k].screenY, colour, bands[k].colour);
        top = bands[k].screenY;
        colour = bands[k].colour;
    }
}

void drawStars(const Camera& camera, const eastl::vector<psyqo::Vec3>& stars) {
    for (size_t n = 0; n < stars.size(); ++n) {
        uint32_t at = 0;
        camera.project(stars[n], at);
        // Stars 0, 4, 8 and so on get a solid centre dot plus four semi-transparent neighbours;
        // among these, every sixteenth uses the other glow colour.
        if (n % 4 == 0) {
            chainDot(at, 0xFFFFFF, false);
            const uint32_t glow = n % 16 == 0 ? 0x1E96C8 : 0xB49696;
            chainDot(offset(at, -1, 0), glow, true);
            chainDot(offset(at, 1, 0), glow, true);
            chainDot(offset(at, 0, -1), glow, true);
            chainDot(offset(at, 0, 1), glow, true);
        } else {
            // The n % 13 test comes before n % 7, so star 91 (both) takes the first colour.
            chainDot(at, n % 13 == 0 ? 0x3CB4C8 : (n % 7 == 0 ? 0xFFC8B4 : 0xC8C8C8), false);
        }
    }
}
