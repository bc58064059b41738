// The pause menu over the frozen world: a main page with the item (effects)
// page and photo mode beside a status panel, and the item page, a two-column
// grid of the owned items with the description of the one under the cursor.
//
// react only changes the record and says what the game must do; the
// Game-facing steps play the sounds, leave the menu and hand items over.
#pragma once

#include "ScreenPad.h"

#include <engine/math/FixedPoint.h>

#include <EASTL/fixed_vector.h>

#include <cstdint>

class Game;

struct PauseMenu {
    enum Page : int32_t { MainPage = 0, ItemPage = 1 };
    enum MainEntry : int32_t { EffectsEntry = 0, PhotoModeEntry = 1 };

    enum class Sound { CursorMove, CursorSelect, MenuClose };

    // What one frame's input asks of the game, in the order it happens.
    struct Reaction {
        eastl::fixed_vector<Sound, 4, false> sounds;
        // PhotoMode and SelectItem may come with a Resume of the same frame.
        bool resume = false;
        bool photoMode = false;
        // Index into the owned items, -1 for none.
        int32_t selectedItem = -1;
    };

    static constexpr int32_t kProgressCount = 25;
    // Entry n of the status panel's progress table: n (n + 3) / 2.
    static constexpr int32_t progressEntry(int32_t n) { return n * (n + 3) / 2; }

    // 0 main page, 1 item page; any other value shows only the darkened world.
    int32_t page = MainPage;
    int32_t cursor = 0;
    // Alternates every blinkPeriod; drives the selected look of the highlight.
    bool blink = false;
    Fixed blinkPeriod = Fixed::fromRaw(614);
    Fixed blinkTimer;

    Reaction react(const ScreenPad& pad, int32_t ownedCount);
    // The blink step of the PauseMenu state.
    void updateBlink(Fixed dt);

    // Input of the PauseMenu state, once per frame.
    void handleInput(Game& game);
    void draw(Game& game);
};
