// One whole game frame on the real game, headless: in the demo house with
// four NPCs around the player, and in the snow world, whose script draws the
// snow ground (the heaviest packet work of the game) with the snow falling.
// Each measures the game's frame (input, update, characters, camera and the
// frame draw into the packet arena) and the GPU emulation's decode and batch
// of the packets it wrote, without the OpenGL driver's own work, and reports
// the CPU time per frame and the packets the GPU decodes per frame.
#include <GameHarness.h>

#include <game/levels/snowworld/SnowWorldScript.h>

#include <pc/gpu/GpuCommandDecoder.h>
#include <pc/gpu/PsxGpu.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Decoding and batching as the GPU back end does, without OpenGL.
struct BatchingSink final : GpuCommandSink {
    uint16_t mode = 0;
    DrawArea area{0, 16, 319, 255};
    VertexBatch batch;

    BatchingSink() { batch.setClip(area, 0, 16); }
    uint16_t currentDrawMode() const override { return mode; }
    DrawArea currentDrawArea() const override { return area; }
    void setDrawMode(uint16_t m) override { mode = m; }
    void setSemiTransparent(bool) override {}
    void setTextureWindow(const gp0::TextureWindow&) override {}
    void setDrawArea(const DrawArea& a) override { area = a; }
    void setDrawOffset(int32_t, int32_t) override {}
    void setMask(bool, bool) override {}
    void fill(const VramRect&, uint32_t) override {}
    void copy(const VramCopy&) override {}
    void pushTriangle(const GpuVertex& a, const GpuVertex& b, const GpuVertex& c) override {
        if (!batch.hasRoomForTriangle()) batch.clear();
        batch.pushTriangle(a, b, c, 0.5f);
    }
};

// The frame cycle's bookkeeping without its video-memory copy: the list is
// emptied, the registered tables relinked and the buffers flipped.
void endFrameWithoutGl(PsxGpu& gpu) {
    gpu.bufferIndex = 1 - gpu.bufferIndex;
    for (const OrderingTableRange& table : gpu.tablesToClear) relinkOrderingTable(table.first, table.count);
    gpu.tablesToClear.clear();
    gpu.head = gpu.tail = nullptr;
}

// The one game of the process, in the level asked for: started once, then
// switched between the benchmarks' levels.
GameHarness& harnessIn(const char* level) {
    static GameHarness* harness = [] {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto* h = new GameHarness;
        h->echo = false;
        h->prepare();
        h->step(5);
        return h;
    }();
    if (harness->game().level.id != StringHash(level)) harness->switchToLevel(level);
    return *harness;
}

// Runs the game's frames under the benchmark's clock with their packets
// decoded and batched.
void measureFrames(benchmark::State& state, Game& game) {
    BatchingSink sink;
    GpuCommandDecoder decoder{sink};
    int64_t packets = 0;
    for (auto _ : state) {
        endFrameWithoutGl(game.psxGpu);
        game.runFrame();
        for (const Fragment* f = game.psxGpu.head; f; f = f->next) {
            if (f->count == 0) continue;
            decoder.execute(*f);
            ++packets;
        }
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
    game.followYaw = 0;
    harness.step(60);
    measureFrames(state, game);
    state.counters["coarse"] = double(snow->groundDrawn.coarse);
    state.counters["fine"] = double(snow->groundDrawn.fine);
    state.counters["particles"] = double(game.particles.size());
}
BENCHMARK(BM_GameFrameInTheSnowWorld)->Unit(benchmark::kMicrosecond);

}  // namespace
