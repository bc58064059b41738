// The GTE's perspective transforms, one core. The console manages about 1.5
// million RTPT per second; the emulation should beat that tenfold.
#include <pc/gte/Gte.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A fixed seed, so every run and each benchmark get the same vertices; x and y fall in [-4000,
// 4000] and z in [100, 20000], all within int16.
std::vector<GteVertex> randomVertices(size_t count) {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> xy(-4000, 4000), z(100, 20000);
    std::vector<GteVertex> vertices(count);
    for (GteVertex& v : vertices) v = {int16_t(xy(random)), int16_t(xy(random)), int16_t(z(random))};
    return vertices;
}

void loadScene() {
    // Starts from a default Gte, so no register left by an earlier benchmark carries over into
    // this one.
    gte = Gte{};
    gte.OFX = 160 * 65536;
    gte.OFY = 120 * 65536;
    gte.H = 250;
    gte.RT = {4000, 200, -300, -150, 4050, 100, 310, -90, 3990};
    gte.TR = {100, -200, 3000};
    gte.DQA = -100;
    gte.DQB = 0x1400000;
}

void rtps(benchmark::State& state) {
    const std::vector<GteVertex> vertices = randomVertices(4096);
    loadScene();
    size_t i = 0;
    for (auto _ : state) {
        // Masking with 4095 cycles through the 4096 vertices: iteration 4097 uses vertex 1.
        const GteVertex& v = vertices[i++ & 4095];
        gte.VXY[0] = {v.x, v.y};
        gte.VZ[0] = v.z;
        gte.rtps();
        // Keeps the projected result observable, so the transform is not optimized away.
        benchmark::DoNotOptimize(gte.SXY[2]);
    }
    // kIsRate divides the iteration count by the elapsed time, giving transforms per second.
    state.counters["vertices/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(rtps);

void rtpt(benchmark::State& state) {
    const std::vector<GteVertex> vertices = randomVertices(4096 * 3);
    loadScene();
    size_t i = 0;
    for (auto _ : state) {
        // Each iteration takes the next three consecutive vertices: i = 5 gives base 15, vertices
        // 15 to 17; after 4096 triples it wraps back to 0.
        const size_t base = (i++ & 4095) * 3;
        for (int k = 0; k < 3; ++k) {
            gte.VXY[k] = {vertices[base + k].x, vertices[base + k].y};
            gte.VZ[k] = vertices[base + k].z;
        }
        gte.rtpt();
        benchmark::DoNotOptimize(gte.SXY);
    }
    state.counters["RTPT/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["vertices/s"] = benchmark::Counter(3.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(rtpt);

// A face as the renderer handles it: transform, winding, average depth.
void rtptNclipAvsz3(benchmark::State& state) {
    const std::vector<GteVertex> vertices = randomVertices(4096 * 3);
    loadScene();
    // avsz3 scales the sum of the three depths by ZSF3 to give OTZ.
    gte.ZSF3 = 341;
    size_t i = 0;
    for (auto _ : state) {
        const size_t base = (i++ & 4095) * 3;
        for (int k = 0; k < 3; ++k) {
            gte.VXY[k] = {vertices[base + k].x, vertices[base + k].y};
            gte.VZ[k] = vertices[base + k].z;
        }
        gte.rtpt();
        gte.nclip();
        gte.avsz3();
        benchmark::DoNotOptimize(gte.OTZ);
    }
    state.counters["faces/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(rtptNclipAvsz3);

}  // namespace
