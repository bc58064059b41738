// One whole game frame on the real game, headless.
//
// In each level on its busiest view: the view is found by a short search over
// the places the player can stand (the level's spawns and points) and eight
// yaws each, keeping the one whose frame hands the GPU the most triangles
// (then packets). There the CPU time of a frame is split into the game's
// update, the packet building of its draw and the GPU emulation's decode and
// batch of those packets, without the OpenGL driver's own work.
//
// Besides: the demo house with four NPCs around the player, and the snow
// world turned toward the open snow field with the snow falling (its script
// draws the snow ground, the heaviest packet work of the game).
#include "HeadlessGame.h"

#include <game/levels/snowworld/SnowWorldScript.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using headless::runFrame;

// The one game of the process, in the level asked for: started once, then
// switched between the benchmarks' levels.
GameHarness& harnessIn(const char* level) {
    static std::unique_ptr<GameHarness> harness = [] {
        std::unique_ptr<GameHarness> h(headless::newHarness());
        h->prepare();
        h->step(5);
        return h;
    }();
    if (harness->game().level.id != StringHash(level)) {
        harness->switchToLevel(level);
        headless::playOut(*harness);
    }
    return *harness;
}

struct View {
    psyqo::Vec3 at;
    Angle yaw = 0;
    headless::FrameLoad load;
};

// Puts the player at a place facing a yaw, the follow camera behind her,
// and lets her settle on the floor and the camera catch up.
void standAt(GameHarness& harness, const psyqo::Vec3& at, Angle yaw) {
    Game& game = harness.game();
    game.player.position = at;
    game.player.yaw = yaw;
    game.player.velocity = {};
    game.followCamera.yaw = yaw;
    game.camera.yaw = yaw;
    harness.capturing([&] {
        for (int i = 0; i < 20; ++i) runFrame(game);
    });
}

// A drop this far below the place means there was no floor under it.
constexpr int32_t kFellThrough = 8192 * 4;

View findBusiestView(GameHarness& harness, const char* level) {
    Game& game = harness.game();
    std::vector<psyqo::Vec3> places;
    for (const Spawner& s : game.level.spawners) places.push_back(s.position);
    for (const LevelPoint& p : game.level.points) places.push_back(p.position);
    View best;
    best.at = game.player.position;
    best.yaw = game.player.yaw;
    int tried = 0;
    for (const psyqo::Vec3& place : places) {
        // Eight yaws around the turn of 2048.
        for (Angle yaw = -1024; yaw < 1024; yaw += 256) {
            standAt(harness, place, yaw);
            // A place whose trigger starts a cutscene or a level switch is
            // not one to stand and look from.
            if (game.gameState != GameState::Gameplay || game.level.id != StringHash(level)) {
                harnessIn(level);
                break;
            }
            if (place.y.raw() - game.player.position.y.raw() > kFellThrough ||
                game.player.position.y.raw() - place.y.raw() > kFellThrough)
                break;
            ++tried;
            const headless::FrameLoad load = headless::measureLastFrame(game);
            if (load.triangles > best.load.triangles ||
                (load.triangles == best.load.triangles && load.packets > best.load.packets)) {
                best.at = game.player.position;
                best.yaw = yaw;
                best.load = load;
            }
        }
    }
    std::fprintf(stderr, "%s: busiest of %d views at (%d, %d, %d) yaw %d: %lld packets, %lld triangles\n", level,
                 tried, best.at.x.raw(), best.at.y.raw(), best.at.z.raw(), int(best.yaw),
                 static_cast<long long>(best.load.packets), static_cast<long long>(best.load.triangles));
    return best;
}

// The busiest view's frames, each split by the thread's CPU clock: the
// whole game frame, the same frame's draw run again on its own (the packet
// building; the update is the rest), and the decode and batch of the packets.
void BM_BusiestFrame(benchmark::State& state, const char* level) {
    GameHarness& harness = harnessIn(level);
    Game& game = harness.game();
    if (game.gameState != GameState::Gameplay || game.level.id != StringHash(level)) {
        state.SkipWithError("the level did not start");
        return;
    }
    // Found once per level: the library calls this again for each run.
    static std::map<std::string, View> busiest;
    if (!busiest.count(level)) busiest[level] = findBusiestView(harness, level);
    const View view = busiest[level];
    standAt(harness, view.at, view.yaw);

    BatchingSink sink;
    GpuCommandDecoder decoder{sink};
    double frameUs = 0, buildUs = 0, gpuUs = 0;
    int64_t packets = 0;
    // What the game prints while it runs goes to the harness's log.
    harness.capturing([&] {
        for (auto _ : state) {
            headless::endFrameWithoutGl(game.psxGpu);
            const double t0 = headless::threadCpuMicroseconds();
            game.runFrame();
            const double t1 = headless::threadCpuMicroseconds();
            headless::endFrameWithoutGl(game.psxGpu);
            game.drawState();
            const double t2 = headless::threadCpuMicroseconds();
            packets += headless::decodeFrame(game, decoder);
            benchmark::DoNotOptimize(sink.batch.data());
            sink.batch.clear();
            const double t3 = headless::threadCpuMicroseconds();
            frameUs += t1 - t0;
            buildUs += t2 - t1;
            gpuUs += t3 - t2;
            state.SetIterationTime((t1 - t0 + t3 - t2) / 1e6);
        }
    });
    const double n = double(state.iterations());
    state.counters["update_us"] = (frameUs - buildUs) / n;
    state.counters["build_us"] = buildUs / n;
    state.counters["gpu_us"] = gpuUs / n;
    state.counters["cpu_us"] = (frameUs + gpuUs) / n;
    state.counters["packets"] = double(packets) / n;
    state.counters["triangles"] = double(sink.triangles) / n;
}
BENCHMARK_CAPTURE(BM_BusiestFrame, house, "korum")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestFrame, blockworld, "korum_bw")->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusiestFrame, snowworld, "korum_sw")->UseManualTime()->Unit(benchmark::kMicrosecond);

// Runs the game's frames under the benchmark's clock with their packets
// decoded and batched.
void measureFrames(benchmark::State& state, Game& game) {
    BatchingSink sink;
    GpuCommandDecoder decoder{sink};
    int64_t packets = 0;
    for (auto _ : state) {
        runFrame(game);
        packets += headless::decodeFrame(game, decoder);
        benchmark::DoNotOptimize(sink.batch.data());
        sink.batch.clear();
    }
    state.counters["packets"] = double(packets) / double(state.iterations());
    state.counters["npcs"] = double(game.characters.size());
}

void BM_GameFrameInTheHouse(benchmark::State& state) {
    GameHarness& harness = harnessIn("korum");
    Game& game = harness.game();
    if (game.gameState != GameState::Gameplay || game.level.id != StringHash("korum")) {
        state.SkipWithError("the house did not start");
        return;
    }
    // The demo house lists no NPCs of its own: four of the player's twins
    // stand around her, near enough to be updated and drawn.
    if (game.characters.empty()) {
        for (int i = 0; i < 4; ++i) {
            const Angle a = 512 * i + 256;
            const psyqo::Vec3 at = game.player.position +
                                   psyqo::Vec3::fromRaw(fixedSin(a) * 900 / 4096, 0, fixedCos(a) * 900 / 4096);
            game.spawnCharacter(hashName("SefaTwin"), at, a, StringHash("Twin"));
        }
        harness.step(30);
    }
    measureFrames(state, game);
}
BENCHMARK(BM_GameFrameInTheHouse)->Unit(benchmark::kMicrosecond);

void BM_GameFrameInTheSnowWorld(benchmark::State& state) {
    GameHarness& harness = harnessIn("korum_sw");
    Game& game = harness.game();
    auto* snow = dynamic_cast<SnowWorldScript*>(game.levelScript.get());
    if (game.gameState != GameState::Gameplay || !snow || !snow->tileset) {
        state.SkipWithError("the snow world did not start with its ground");
        return;
    }
    // Turned toward the open snow field, where the ground fills the view,
    // with the snow falling for a while.
    game.followCamera.yaw = 0;
    harness.step(60);
    measureFrames(state, game);
    state.counters["coarse"] = double(snow->groundDrawn.coarse);
    state.counters["fine"] = double(snow->groundDrawn.fine);
    state.counters["particles"] = double(game.particles.size());
}
BENCHMARK(BM_GameFrameInTheSnowWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
