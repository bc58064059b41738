// The mini-game played on the in-game console.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/vram/TextureInfo.h>

#include <cstdint>

class Game;

// The mini-game's sounds, named by their file stems ("sounds/zibo_*.vag");
// queued by the house script, 0 = not loaded.
struct ZiboSounds {
    int32_t title = 0;
    int32_t game_over = 0;
    int32_t gameplay = 0;
    int32_t death = 0;
    int32_t step1 = 0;
    int32_t step2 = 0;
    int32_t get = 0;
    int32_t jump = 0;
    int32_t bonus = 0;
    int32_t button = 0;
};

struct ZiboScreen {
    // 0 ZiboTitle, 1 ZiboReady, 2 ZiboPlaying, 3 ZiboDying, 4 ZiboGameOver.
    int32_t state = 0;
    int32_t score = 0;
    int32_t highScore = 0;
    // "zibo.tim", loaded by the house script.
    TextureInfo texture;
    ZiboSounds sounds;
    // Update calls since the mini-game started.
    int32_t frameCounter = 0;

    void update(Game& game, Fixed dt);
    void draw(Game& game);
};
