// Fixed-point maths on one core: the GTE matrix product, square roots and
// arctangents as the movement, camera and animation code call them.
#include <engine/math/Matrix33.h>
#include <engine/math/SquareRoot.h>
#include <engine/math/Trigonometry.h>

#include <pc/gte/Gte.h>

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// A fixed seed gives every run the same inputs, drawn uniformly from low to high with both ends
// included.
std::vector<int32_t> randomValues(size_t count, int32_t low, int32_t high, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> pick(low, high);
    std::vector<int32_t> values(count);
    for (int32_t& v : values) v = pick(random);
    return values;
}

void matrixMultiply(benchmark::State& state) {
    Matrix33 yaw, m;
    Matrix33::fromAngles(yaw, 300, 0);
    Matrix33::fromAngles(m, 700, 200);
    // yaw's nine entries go into the GTE's rotation register, narrowed to 16 bits, once before the
    // loop. The loop itself does not set it again.
    for (size_t i = 0; i < 9; ++i) gte.RT[i] = int16_t(yaw.m[i]);
    Matrix33 out;
    for (auto _ : state) {
        Matrix33::multiply(m, out);
        // DoNotOptimize keeps the product from being dropped as unused.
        benchmark::DoNotOptimize(out);
    }
    // kIsRate divides the iteration count by the elapsed seconds, which gives calls per second.
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(matrixMultiply);

// Squared lengths of the range movement sees: up to a few hundred units.
void squareRoot(benchmark::State& state) {
    // The values run from 2 to 2^26; 2^26 is the square of 8192.
    const std::vector<int32_t> values = randomValues(4096, 2, 1 << 26, 2);
    size_t i = 0;
    for (auto _ : state) {
        // Masking with 4095 wraps the index, because 4096 is a power of two. Iteration 4096, for
        // example, reads values[0] again.
        const int32_t a = values[i++ & 4095];
        benchmark::DoNotOptimize(fixedSqrt(a, sqrtGuess(a)));
    }
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(squareRoot);

void arctangent(benchmark::State& state) {
    // Different seeds pair up independent values of either sign, so every quadrant is tried.
    const std::vector<int32_t> ys = randomValues(4096, -(1 << 20), 1 << 20, 3);
    const std::vector<int32_t> xs = randomValues(4096, -(1 << 20), 1 << 20, 4);
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ & 4095;
        benchmark::DoNotOptimize(fixedAtan2(ys[k], xs[k]));
    }
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(arctangent);

}  // namespace
