// The mini-game played on the in-game console.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>

class Game;

struct ZiboScreen {
    // 0 ZiboTitle, 1 ZiboReady, 2 ZiboPlaying, 3 ZiboDying, 4 ZiboGameOver.
    int32_t state = 0;
    int32_t score = 0;
    int32_t highScore = 0;
    // "zibo.tim", loaded by the house script.
    TextureInfo texture;
    // Update calls since the mini-game started.
    int32_t frameCounter = 0;

    void update(Game& game, Fixed dt);
    void draw(Game& game);
};
