// The pause menu and its item page.
#pragma once

#include <engine/math/FixedPoint.h>

#include <cstdint>

class Game;

struct PauseMenu {
    // 0 main page, 1 item page.
    int32_t page = 0;
    int32_t cursor = 0;
    // Alternates every blinkPeriod; drives the selected look of the highlight.
    bool blink = false;
    Fixed blinkPeriod = Fixed::fromRaw(614);
    Fixed blinkTimer;

    void updateBlink(Fixed dt);
    void handleInput(Game& game);
    void draw(Game& game);
};
