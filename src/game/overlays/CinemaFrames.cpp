/*
 * Chains the frames drawn around the picture. stepLetterbox moves the bar height once per call,
 * and drawLetterbox chains two black rectangles of that height. drawFirstPersonBorder chains the
 * subtractive draw mode and then four semi-transparent Gouraud quads through chainEdge, one along
 * each screen edge. Corners flagged as on the edge take kEdgeGrey and inner corners take 0, so the
 * darkening fades towards the middle.
 */
#include "CinemaFrames.h"

#include <game/render/ScreenPackets.h>

namespace {

constexpr uint32_t kEdgeGrey = 0x404040;
constexpr int16_t kSideWidth = 16;
constexpr int16_t kTopHeight = 14;

struct Corner {
    int16_t x, y;
    bool edge;  // on the screen edge: darkest
};

void chainEdge(const Corner (&corners)[4]) {
    gpuprim::GouraudQuad* q = screen::chainNew<gpuprim::GouraudQuad>();
    if (!q) return;
    // The quad's words are filled as four colour/position pairs starting at colour0. Only the
    // first colour word carries the command code and the semi-transparent flag.
    uint32_t* words = &q->colour0;
    for (int i = 0; i < 4; ++i) {
        const uint32_t colour = corners[i].edge ? kEdgeGrey : 0;
        words[2 * i] = i == 0 ? gpuprim::command(gpuprim::GouraudQuad::kCode, colour) | gpuprim::kSemiTransparent : colour;
        words[2 * i + 1] = gpuprim::xy(corners[i].x, corners[i].y);
    }
}

}  // namespace

void stepLetterbox(int32_t& height, bool growing) {
    if (height == kLetterboxOff) return;
    height += growing ? 2 : -2;
    if (height > kLetterboxMax) height = kLetterboxMax;
    // Shrinking from 0 or 1 goes below -1 and is clamped to kLetterboxOff. From then on the early
    // return leaves the height unchanged.
    if (height < kLetterboxOff) height = kLetterboxOff;
}

void drawLetterbox(int32_t height) {
    if (height == kLetterboxOff) return;
    const int16_t h = int16_t(height);
    screen::chainRectangle(0, 0, screen::kWidth, h, 0, false);
    screen::chainRectangle(0, int16_t(screen::kHeight - h), screen::kWidth, h, 0, false);
}

void drawFirstPersonBorder() {
    using screen::kHeight;
    using screen::kWidth;
    screen::chainWord(screen::kDrawModeSubtractive);
    chainEdge({{0, 0, true}, {kSideWidth, 0, false}, {0, kHeight, true}, {kSideWidth, kHeight, false}});
    chainEdge({{kWidth - kSideWidth, 0, false}, {kWidth, 0, true}, {kWidth - kSideWidth, kHeight, false},
               {kWidth, kHeight, true}});
    chainEdge({{0, 0, true}, {kWidth, 0, true}, {0, kTopHeight, false}, {kWidth, kTopHeight, false}});
    chainEdge({{0, kHeight - kTopHeight, false}, {kWidth, kHeight - kTopHeight, false}, {0, kHeight, true},
               {kWidth, kHeight, true}});
}
