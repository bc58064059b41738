// Level switches on the real game, headless: from the title into the house
// (the first level load), and every switch between two levels that the
// doors or the debug menu's level page make. Each is timed on the wall clock
// from the switch asked for to the first frame of play in the new level,
// frames run back to back as the program runs them: the game's frame, the
// GPU's compose with every batch handed to OpenGL and rasterized, and the
// sound and music updates; over the fades' frames, the unload, the load of
// what the new level does not share with the old one and its start. On
// screen the fades last their frames at 60 Hz besides; the longest single
// frame is the hitch a player would see.
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Runs frames from the switch to play in `level`; the longest frame in
// milliseconds, negative when play did not come back. Counts the frames.
double switchAndPlay(GameHarness& harness, const char* level, int& frames) {
    Game& game = harness.game();
    double longest = 0;
    harness.capturing([&] { game.switchLevel(StringHash(level), StringHash(), false); });
    for (int i = 0; i < 2000; ++i) {
        if (game.gameState == GameState::Gameplay && game.level.id == StringHash(level)) {
            frames = i;
            return longest;
        }
        const Clock::time_point start = Clock::now();
        harness.step();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return -1;
}

// The title's start into the house, in a game just started each time.
void BM_TitleToHouse(benchmark::State& state) {
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GameHarness> harness(headless::newDrawingHarness());
        if (!harness->startAtMenu()) {
            state.SkipWithError("the title did not start");
            break;
        }
        state.ResumeTiming();
        const double frame = switchAndPlay(*harness, "korum", frames);
        state.PauseTiming();
        if (frame < 0) {
            state.SkipWithError("the house did not start");
            break;
        }
        longest = std::max(longest, frame);
        harness.reset();
        state.ResumeTiming();
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_TitleToHouse)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_LevelSwitch(benchmark::State& state, const char* from, const char* to) {
    GameHarness& harness = headless::sharedDrawingHarness();
    Game& game = harness.game();
    double longest = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (game.level.id != StringHash(from) && !harness.switchToLevel(from)) {
            state.SkipWithError("the level to leave did not start");
            break;
        }
        headless::playOut(harness);
        state.ResumeTiming();
        const double frame = switchAndPlay(harness, to, frames);
        if (frame < 0) {
            state.SkipWithError("the new level did not start");
            break;
        }
        longest = std::max(longest, frame);
    }
    state.counters["longest_frame_ms"] = longest;
    state.counters["frames"] = frames;
}
#define KORUM_SWITCH(name, from, to) \
    BENCHMARK_CAPTURE(BM_LevelSwitch, name, from, to)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime()
KORUM_SWITCH(house_to_blockworld, "korum", "korum_bw");
KORUM_SWITCH(blockworld_to_house, "korum_bw", "korum");
KORUM_SWITCH(house_to_snowworld, "korum", "korum_sw");
KORUM_SWITCH(snowworld_to_house, "korum_sw", "korum");
KORUM_SWITCH(blockworld_to_snowworld, "korum_bw", "korum_sw");
KORUM_SWITCH(snowworld_to_blockworld, "korum_sw", "korum_bw");

}  // namespace
