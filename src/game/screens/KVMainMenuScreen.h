// The title screen with its three entries and the instruction pages.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/vram/TextureInfo.h>

#include <EASTL/vector.h>

#include <cstdint>

class Game;

struct KVMainMenuScreen {
    int32_t cursor = 0;
    // Opened from the Instructions item rather than at start-up.
    bool instructionsOnly = false;
    const TextureInfo* logoTexture = nullptr;
    const TextureInfo* menuTexture = nullptr;
    const TextureInfo* instructionsTexture = nullptr;
    int32_t musicVoice = -1;
    int32_t page = 0;
    eastl::vector<uint64_t> dissolveCells;
    Fixed dissolve;
    bool dissolving = false;
    bool dissolveRising = false;
    // 0 Title, 1 PageShown, 2 PageLeaving, 3 PageGap, 4 PageEntering.
    int32_t state = 0;
    Fixed pageGap = Fixed::fromRaw(1024);
    Fixed timer;

    void handleInput(Game& game);
    void update(Game& game, Fixed dt);
    void draw(Game& game);
};
