// The real game, headless, for the benchmarks that run whole game frames:
// frames run back to back without the OpenGL driver's work, the GPU
// emulation's decode and batch of the packets a frame wrote, and the
// thread's CPU clock, which a machine shared with other work does not skew
// the way a wall clock does.
#pragma once

#include "BatchingSink.h"

#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <pc/gpu/GpuCommandDecoder.h>
#include <pc/gpu/PsxGpu.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ctime>

namespace headless {

// The frame cycle's bookkeeping without its video-memory copy: the list is
// emptied, the registered tables relinked and the buffers flipped.
inline void endFrameWithoutGl(PsxGpu& gpu) {
    gpu.bufferIndex = 1 - gpu.bufferIndex;
    for (const OrderingTableRange& table : gpu.tablesToClear) relinkOrderingTable(table.first, table.count);
    gpu.tablesToClear.clear();
    gpu.head = gpu.tail = nullptr;
}

// One game frame as the program runs it, less the compose.
inline void runFrame(Game& game) {
    endFrameWithoutGl(game.psxGpu);
    game.runFrame();
}

// Decodes and batches every packet the last frame wrote; how many.
inline int64_t decodeFrame(Game& game, GpuCommandDecoder& decoder) {
    int64_t packets = 0;
    for (const Fragment* f = game.psxGpu.head; f; f = f->next) {
        if (f->count == 0) continue;
        decoder.execute(*f);
        ++packets;
    }
    return packets;
}

// What one frame of the game costs the GPU emulation.
struct FrameLoad {
    int64_t packets = 0;
    int64_t triangles = 0;
};

inline FrameLoad measureLastFrame(Game& game) {
    BatchingSink sink;
    GpuCommandDecoder decoder{sink};
    FrameLoad load;
    load.packets = decodeFrame(game, decoder);
    load.triangles = sink.triangles;
    return load;
}

// Microseconds of CPU this thread has used.
inline double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// A new game on SDL's offscreen driver and OpenAL's null device, its log
// kept to itself. Its owner destroys it before the program ends, a static
// std::unique_ptr at the latest: a game never shut down leaves its sound
// device mixing on its own thread while the exit unloads the libraries under
// it, a crash at exit about every other run.
inline GameHarness* newHarness() {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    auto* harness = new GameHarness;
    harness->echo = false;
    return harness;
}

// A new game as above that hands every batch to GL and rasterizes it, as the
// program does: the harness spares tests that work unless asked, and what a
// tick costs or what the driver keeps for the frames is part of what the
// switch and memory benchmarks measure. Before the harness prepares the game.
inline GameHarness* newDrawingHarness() {
    GameHarness* harness = newHarness();
    harness->drawPixels();
    return harness;
}

// The program's one drawing game, started at the title on first use and
// destroyed by its static owner at exit (see newHarness).
inline GameHarness& sharedDrawingHarness() {
    static std::unique_ptr<GameHarness> harness = [] {
        std::unique_ptr<GameHarness> made(newDrawingHarness());
        made->startAtMenu();
        return made;
    }();
    return *harness;
}

// Whether the player has the game: in play, no cutscene running.
inline bool inPlay(Game& game) {
    return game.gameState == GameState::Gameplay && playingActionLists.empty() && game.playerControl;
}

// Steps until the player has the game back, confirming every dialogue line
// and notice on the way and leaving the kalimba screen, as a player would;
// whether it came back.
inline bool playOut(GameHarness& harness, int limit = 3000) {
    Game& game = harness.game();
    for (int i = 0; i < limit && !inPlay(game); ++i) {
        const bool confirm = game.dialogueBox.open || (game.notification.active && game.notification.arrowLit) ||
                             game.gameState == GameState::Kalimba;
        if (confirm && i % 4 == 0) harness.press("Cross");
        harness.step();
    }
    return inPlay(game);
}

}  // namespace headless
