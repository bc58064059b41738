// The title screen with its three entries, and the viewer of the four
// instruction pages that follow it (or that the Instructions item opens).
// Pages change through a dissolve of 4x4-pixel black cells in a random order.
//
// The reactions (react, advance) only change the record and say what the
// game must do about them; the Game-facing steps play the sounds, load the
// menu's files and start the game.
#pragma once

#include "ScreenPad.h"

#include <engine/math/FixedPoint.h>
#include <engine/vram/TextureInfo.h>

#include <EASTL/vector.h>

#include <cstdint>

class Game;

struct KVMainMenuScreen {
    enum State : int32_t { Title = 0, PageShown = 1, PageLeaving = 2, PageGap = 3, PageEntering = 4 };

    // What a frame's input asks of the game.
    enum class Reaction { None, CursorMoved, Refused, PagesStarted, PageLeft };
    // What a frame's update asks of the game.
    enum class Event { None, PageEntering, PagesFinished };

    static constexpr int32_t kEntryCount = 3;
    static constexpr int32_t kPageCount = 4;
    // The action list that fades back into gameplay after the pages the
    // Instructions item opened, and gives the player control back.
    static constexpr const char* kReturnToGameplayList = "return_to_gameplay";
    static constexpr int32_t kCellColumns = 80;
    static constexpr int32_t kCellRows = 60;
    static constexpr int32_t kCellCount = kCellColumns * kCellRows;
    static constexpr int32_t kCellSize = 4;
    // Cells per second the dissolve covers: a whole screen in about 29 frames.
    static constexpr int32_t kDissolveSpeed = 10000;

    int32_t cursor = 0;
    // Opened from the Instructions item rather than at start-up.
    bool instructionsOnly = false;
    const TextureInfo* logoTexture = nullptr;
    const TextureInfo* menuTexture = nullptr;
    const TextureInfo* instructionsTexture = nullptr;
    int32_t musicVoice = -1;
    int32_t page = 0;
    // Every cell number once, in the order the cells turn black.
    eastl::vector<uint64_t> dissolveCells;
    // Black cells, in cells (4.12).
    Fixed dissolve;
    bool dissolving = false;
    // True: toward every cell black.
    bool dissolveRising = false;
    int32_t state = Title;
    // The black pause between two pages.
    Fixed pageGap = Fixed::fromRaw(1024);
    // Time left in PageGap.
    Fixed timer;

    // dissolveCells = 0..4799 shuffled with the game's shared generator.
    void shuffleDissolveCells();
    // The first page fades in from black.
    void startPages();
    Reaction react(const ScreenPad& pad);
    Event advance(Fixed dt);
    // The black cells to draw: dissolve to the nearest cell.
    int32_t blackCells() const;

    // Game::initGameplay and the Instructions item enter the screen here.
    void onEnter(Game& game);
    // Input of the MainMenu state, once per frame.
    void handleInput(Game& game);
    void update(Game& game, Fixed dt);
    // Called only while the loader queue is empty.
    void draw(Game& game);
};
