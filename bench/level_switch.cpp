// The longest tick of each level switch of a run, on the real game headless
// with the demo data: from the title into the house (the run's first song),
// to bed and into the dream, out to each world and back. A tick is one pass of the main loop as the
// program runs it (the game's frame, the GPU's compose with every batch
// handed to OpenGL and rasterized, the sound and music updates); each switch
// is timed from the request until its level has played for two seconds,
// which covers the level load, the fade-in and the song that loads a few
// frames in. Every switch happens once per run, in order, so
// the figures are a run's own: run the program several times for medians.
// The game steps at 60 Hz; a tick over two steps (33.3 ms) is a visible stall.
// Reported per switch: the longest tick in wall time and in the main
// thread's CPU time, the CPU time of the tick that read the level's files
// (behind the loading screen) and the longest of the first two seconds in
// play (the fade-in and the song's start), the mean tick, how many ticks
// took more than two steps of CPU time, and the most draw calls a frame
// handed to GL.
#include "HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

constexpr double kStepMilliseconds = 1000.0 / 60.0;
// Ticks timed after the level is in play again.
constexpr int kTicksInPlay = 120;
constexpr int kSwitchLimit = 900;
constexpr int kCutsceneLimit = 3000;

// The main thread's CPU time: on a shared machine the wall time of a tick
// also counts the time the thread waited for a core.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Tick {
    double wall = 0, cpu = 0;
};

Tick timedTick(GameHarness& h) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadMilliseconds();
    h.step();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            threadMilliseconds() - cpuStart};
}

// The ticks of one timed stretch: the longest in wall and CPU time, the
// mean, how many took over two steps of CPU, the most draw calls of a frame.
struct TickStats {
    double longest = 0, longestCpu = 0, total = 0;
    int ticks = 0, overTwoSteps = 0, mostDrawCalls = 0;

    void record(const Tick& t, const Game& game) {
        longest = std::max(longest, t.wall);
        longestCpu = std::max(longestCpu, t.cpu);
        total += t.wall;
        ++ticks;
        overTwoSteps += t.cpu > 2 * kStepMilliseconds;
        mostDrawCalls = std::max(mostDrawCalls, game.psxGpu.drawCallsLastFrame());
    }
    void report(benchmark::State& state) const {
        state.counters["longest_tick_ms"] = longest;
        state.counters["longest_cpu_ms"] = longestCpu;
        state.counters["mean_tick_ms"] = total / ticks;
        state.counters["ticks_over_two_steps"] = overTwoSteps;
        state.counters["most_draw_calls"] = mostDrawCalls;
    }
};

// Switches to the level and times every tick until it has played a while.
void measureSwitch(benchmark::State& state, const char* level) {
    GameHarness& h = headless::sharedDrawingHarness();
    Game& game = h.game();
    for (auto _ : state) {
        TickStats stats;
        double loadTick = 0, longestInPlay = 0;
        const auto start = std::chrono::steady_clock::now();
        h.capturing([&] { game.switchLevel(StringHash(level), StringHash(), false); });
        const StringHash from = game.level.id;
        while (stats.ticks < kSwitchLimit &&
               !(game.gameState == GameState::Gameplay && game.level.id == StringHash(level))) {
            const bool loaded = game.level.id != from;
            const Tick t = timedTick(h);
            // The tick that reads the level's files, behind the loading screen.
            if (!loaded && game.level.id != from) loadTick = t.cpu;
            stats.record(t, game);
        }
        for (int i = 0; i < kTicksInPlay; ++i) {
            const Tick t = timedTick(h);
            longestInPlay = std::max(longestInPlay, t.cpu);
            stats.record(t, game);
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        stats.report(state);
        state.counters["load_tick_cpu_ms"] = loadTick;
        state.counters["longest_in_play_cpu_ms"] = longestInPlay;
        h.clearLog();
    }
    if (game.level.id != StringHash(level) || game.gameState != GameState::Gameplay)
        state.SkipWithError("the level did not start");
}

// From the bed's foot into the dream: the countdown, the capture effect
// breaking up the bedroom and sharpening on the balcony, and the glide back
// to the player, timed until she has the game again.
void BedtimeToDream(benchmark::State& state) {
    GameHarness& h = headless::sharedDrawingHarness();
    Game& game = h.game();
    for (auto _ : state) {
        TickStats stats;
        const auto start = std::chrono::steady_clock::now();
        h.capturing([&] {
            game.player.position =
                game.level.getPointByTag(hashName("StartBedCutscene"), "StartBedCutscene").position;
            game.playGoToBedCutscene();
        });
        do {
            stats.record(timedTick(h), game);
        } while (stats.ticks < kCutsceneLimit && !headless::inPlay(game));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        stats.report(state);
        h.clearLog();
    }
    if (!game.isDreaming || !headless::inPlay(game)) state.SkipWithError("the dream did not start");
}

void TitleToHouse(benchmark::State& state) {
    if (headless::sharedDrawingHarness().game().gameState != GameState::MainMenu)
        state.SkipWithError("the title did not show");
    measureSwitch(state, "korum");
}
void HouseToBlockWorld(benchmark::State& state) { measureSwitch(state, "korum_bw"); }
void BlockWorldToHouse(benchmark::State& state) { measureSwitch(state, "korum"); }
void HouseToSnowWorld(benchmark::State& state) { measureSwitch(state, "korum_sw"); }
void SnowWorldToHouse(benchmark::State& state) { measureSwitch(state, "korum"); }

// In this order, once each: every switch starts where the one before ended.
BENCHMARK(TitleToHouse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The worlds are the dream's: the player goes to bed before the first door.
BENCHMARK(BedtimeToDream)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HouseToBlockWorld)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BlockWorldToHouse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HouseToSnowWorld)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SnowWorldToHouse)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
