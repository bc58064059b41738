// The screen shown while the loader works: the word "loading" from the
// instruction texture and dots that grow every 15 frames.
#include <game/Game.h>

#include <engine/draw2d/SpriteDraw.h>
#include <engine/packets/FramePackets.h>
#include <game/render/ScreenPackets.h>

namespace {

constexpr uint32_t kLoadingBackground = 0x0b070c;
constexpr int32_t kFramesPerDotPhase = 15;
constexpr int32_t kDotPhases = 4;

// Where the dots of each phase sit in "inst_screen_text.tim": u and width.
struct DotsSprite {
    uint8_t u;
    uint16_t width;
};
constexpr DotsSprite kDots[kDotPhases] = {{244, 1}, {240, 3}, {234, 5}, {226, 7}};

}  // namespace

void Game::drawLoadingScreen() {
    PrimitiveBuffer& arena = currentPrimitiveBuffer();
    // Nothing else draws while the loader works; what the arena held was
    // drawn frames ago.
    arena.reset();
    if (showLoadingScreen) screen::chainClear(kLoadingBackground);

    ++loadingScreen.frame;
    if (loadingScreen.frame % kFramesPerDotPhase == 0) loadingScreen.dots = (loadingScreen.dots + 1) % kDotPhases;

    const auto ui = resourceCache.textures.find(hashName("korum_ui.tim"));
    const auto text = resourceCache.textures.find(hashName("inst_screen_text.tim"));
    if (ui == resourceCache.textures.end() || text == resourceCache.textures.end()) return;
    const TextureInfo& words = text->second.texture;
    drawSpriteWithTPage(arena, words, 115, 114, 144, 32, 81, 12, 0xffffff, true, kSingleClut);
    const DotsSprite& dots = kDots[loadingScreen.dots];
    drawSpriteWithTPage(arena, words, 196, 114, dots.u, 32, dots.width, 10, 0xffffff, false, kSingleClut);
}
