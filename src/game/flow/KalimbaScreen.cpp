// The kalimba screen: two rows of icons scrolling in opposite directions.
#include <game/Game.h>
#include <game/render/ScreenPackets.h>

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>

namespace {

constexpr int32_t kIconsPerRow = 8;
constexpr int32_t kIconSpacing = 80;
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kIconWidthInTexture = 29;

}  // namespace

void Game::drawKalimbaScreen() {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    arena.reset();
    screen::chainClear(0);
    // Four distinct icons 80 apart repeat every 320. Resetting at 320 therefore lands on an
    // identical layout. The upper row moves left and the lower row moves right.
    if (kalimba.scroll[0] < -kScreenWidth) kalimba.scroll[0] = 0;
    if (kalimba.scroll[1] > kScreenWidth) kalimba.scroll[1] = 0;
    for (int32_t j = 0; j < kIconsPerRow; ++j)
        drawIconQuad(arena, uiTexture, int16_t(j * kIconSpacing + kalimba.scroll[0]), 25,
                     uint8_t((j % 4) * kIconWidthInTexture), 64);
    for (int32_t j = 0; j < kIconsPerRow; ++j)
        drawIconQuad(arena, uiTexture, int16_t((j - 4) * kIconSpacing + kalimba.scroll[1]), 145,
                     uint8_t((j % 4) * kIconWidthInTexture), 99);
    // The fade is drawn last, so it covers the icons.
    if (screenFade.level != 0) drawScreenFade();
}
