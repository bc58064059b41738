// The renderer's packet building and one whole demo frame: packets built per
// second for the level's static objects and for the demo figure, and the CPU
// time of a frame drawn and executed by the GPU emulation (llvmpipe, headless).
#include <DemoScene.h>
#include <GlTestContext.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One GL context and one loaded scene for all benchmarks. Each packet
// benchmark relinks the ordering table per draw, as every frame does.
demo::Scene& scene() {
    static GlTestContext context(demo::kWidth, demo::kHeight);
    static demo::Scene s;
    return s;
}

size_t sortedPackets(OrderingTable& table) {
    size_t n = 0;
    for (const Fragment* f = table.head(); f; f = f->next)
        if (f->count) ++n;
    return n;
}

template <class Draw>
void packetsPerSecond(benchmark::State& state, Draw draw) {
    demo::Scene& s = scene();
    OrderingTable& table = s.packets->currentTable();
    PrimitiveBuffer& arena = s.packets->currentBuffer();
    arena.reset();
    table.clear(table.entries, OrderingTable::kDepthCount);
    draw(s);
    const size_t perDraw = sortedPackets(table);
    for (auto _ : state) {
        arena.reset();
        table.clear(table.entries, OrderingTable::kDepthCount);
        draw(s);
        benchmark::DoNotOptimize(arena.current);
    }
    // The next benchmark starts from an empty table, as a frame does.
    table.clear(table.entries, OrderingTable::kDepthCount);
    state.counters["packets"] =
        benchmark::Counter(double(perDraw) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["packetsPerDraw"] = double(perDraw);
}

void BM_LevelDraw(benchmark::State& state) {
    packetsPerSecond(state, [](demo::Scene& s) { s.drawLevel(); });
}
BENCHMARK(BM_LevelDraw);

void BM_ModelDraw(benchmark::State& state) {
    packetsPerSecond(state, [](demo::Scene& s) { s.figure.draw(s.camera); });
}
BENCHMARK(BM_ModelDraw);

void BM_DemoFrame(benchmark::State& state) {
    demo::Scene& s = scene();
    for (auto _ : state) {
        s.drawFrame();
        s.renderFrame();
        glFinish();
    }
}
BENCHMARK(BM_DemoFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
