// Frames of GPU packets from 1k to 64k triangles (a game frame draws about
// 5k): seven in eight are textured gouraud triangles, the rest sprites (two
// triangles each), in 16 runs between draw-mode changes; and a frame like the
// snow world's, whose 2k triangles come in 512 short runs, opaque and
// semi-transparent in turn, where what costs is the runs. Measures the CPU
// time to decode and batch a frame (no OpenGL), and to decode, batch and
// submit it to OpenGL on the calling thread, with the number of draw calls
// per frame; the cost should grow with the triangles and no faster. Runs
// headless (SDL's offscreen driver by default); with a software OpenGL the
// submit time includes the driver's own vertex and triangle-setup work.
#include "BatchingSink.h"

#include <pc/gl/DriverHeap.h>
#include <pc/gpu/GpuCommandDecoder.h>
#include <pc/gpu/PsxGpu.h>

#include <SDL3/SDL.h>
#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Runs between draw-mode changes in the frames of growing size.
constexpr int kStateChanges = 16;

constexpr uint32_t xy(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }
constexpr uint32_t uv(int u, int v, uint16_t high) { return (uint32_t(high) << 16) | uint32_t(v << 8) | uint32_t(u); }

// The frame's packets in one arena, linked in drawing order.
class Frame {
public:
    // A frame of `triangleCount` triangles, sprites included, in `runs` runs.
    Frame(int triangleCount, int runs) {
        const int spriteCount = triangleCount / 16;
        const int polygonCount = triangleCount - 2 * spriteCount;
        uint32_t seed = 12345;
        auto random = [&seed](int range) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(range));
        };
        // Each run between draw-mode changes draws from its own texture page,
        // alternating opaque and semi-transparent runs.
        for (int run = 0; run < runs; ++run) {
            const uint16_t page = uint16_t(5 | ((run % 4) << 5) | (1 << 7) | 0x200);
            const bool semi = run % 2 == 1;
            add({0xE1000000u | page});
            const int triangles = polygonCount * (run + 1) / runs - polygonCount * run / runs;
            for (int i = 0; i < triangles; ++i) {
                const int x = random(300), y = random(220);
                const uint32_t cmd = (semi ? 0x36000000u : 0x34000000u);
                add({cmd | 0x808080, xy(x, y), uv(0, 0, 0x7C00), 0x606060, xy(x + 16, y + 2), uv(32, 0, page),
                     0xA0A0A0, xy(x + 4, y + 18), uv(0, 32, 0)});
            }
            const int sprites = spriteCount * (run + 1) / runs - spriteCount * run / runs;
            for (int i = 0; i < sprites; ++i) {
                add({(semi ? 0x7E000000u : 0x7C000000u) | 0x808080, xy(random(304), random(224)), uv(0, 0, 0x7C00)});
            }
        }
    }

    Fragment* head() const { return fragments.front(); }
    // Links the fragments again (a frame's list is rebuilt every frame).
    void relink() {
        for (size_t i = 0; i + 1 < fragments.size(); ++i) fragments[i]->next = fragments[i + 1];
        fragments.back()->next = nullptr;
    }
    const std::vector<Fragment*>& all() const { return fragments; }

private:
    void add(const std::vector<uint32_t>& words) {
        std::vector<uint64_t>& block = blocks.emplace_back(2 + (words.size() + 1) / 2, 0);
        auto* f = reinterpret_cast<Fragment*>(block.data());
        f->count = uint32_t(words.size());
        for (size_t i = 0; i < words.size(); ++i) f->words()[i] = words[i];
        fragments.push_back(f);
    }

    std::vector<std::vector<uint64_t>> blocks;
    std::vector<Fragment*> fragments;
};

// Decoding and batching without OpenGL: the triangles a frame produces go
// into a vertex batch as the back end's do, and a full batch is emptied.
void BM_DecodeAndBatchFrame(benchmark::State& state) {
    Frame frame(int(state.range(0)), kStateChanges);
    BatchingSink sink;
    GpuCommandDecoder decoder{sink};
    for (auto _ : state) {
        sink.triangles = 0;
        for (const Fragment* f : frame.all()) decoder.execute(*f);
        benchmark::DoNotOptimize(sink.batch.data());
        sink.batch.clear();
    }
    state.counters["triangles"] = double(sink.triangles);
}
BENCHMARK(BM_DecodeAndBatchFrame)->Unit(benchmark::kMicrosecond)->ArgName("triangles")->RangeMultiplier(2)->Range(1 << 10, 1 << 16);

// glDrawArrays through a counter; the draw itself can be left out, to tell
// the back end's own work from the driver's processing of the draws.
int64_t drawCalls = 0;
bool forwardDraws = true;
PFNGLDRAWARRAYSPROC realDrawArrays = nullptr;
void GLAD_API_PTR countingDrawArrays(GLenum mode, GLint first, GLsizei count) {
    ++drawCalls;
    if (forwardDraws) realDrawArrays(mode, first, count);
}

// A hidden window with a GL 3.3 core context.
class GlContext {
public:
    GlContext() {
        // As the program does at start-up.
        keepDriverHeapAcrossFrames();
        if (!SDL_getenv("SDL_VIDEO_DRIVER")) SDL_setenv_unsafe("SDL_VIDEO_DRIVER", "offscreen", 1);
        if (!SDL_Init(SDL_INIT_VIDEO)) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("bench", 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) ok = gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress)) != 0;
    }
    bool ok = false;

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

void BM_RenderFrame(benchmark::State& state) {
    static GlContext gl;
    if (!gl.ok) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    // The shaders beside the program, as the game finds them.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::filesystem::current_path(exe);
    static PsxGpu* gpu = [] {
        auto* g = new PsxGpu;
        g->init();
        return g;
    }();
    std::vector<uint16_t> texels(64 * 64);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = uint16_t(0x1111 * (1 + i % 15));
    gpu->uploadToVram(texels, {320, 0, 64, 64});
    std::vector<uint16_t> table(256);
    for (size_t i = 0; i < table.size(); ++i) table[i] = uint16_t(0x8000 * (i % 3 == 0) + i * 123);
    gpu->uploadToVram(table, {0, 496, 256, 1});

    Frame frame(int(state.range(0)), int(state.range(2)));
    realDrawArrays = glad_glDrawArrays;
    glad_glDrawArrays = countingDrawArrays;
    forwardDraws = state.range(1) != 0;
    drawCalls = 0;
    for (auto _ : state) {
        // Only the frame's decoding, batching and submission are timed; the
        // flip before it and the GPU's drawing after it are not.
        state.PauseTiming();
        gpu->endFrame();
        frame.relink();
        gpu->chain(frame.head());
        glFinish();
        state.ResumeTiming();
        gpu->renderFrame();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    glad_glDrawArrays = realDrawArrays;
    state.counters["draw_calls"] = double(drawCalls) / double(state.iterations());
}
// Arguments: the frame's triangles; draws 1: the whole submission, 0:
// everything but the driver's work on the draw calls themselves; the runs
// between draw-mode changes.
BENCHMARK(BM_RenderFrame)
    ->Unit(benchmark::kMicrosecond)
    ->ArgNames({"triangles", "draws", "runs"})
    ->ArgsProduct({benchmark::CreateRange(1 << 10, 1 << 16, 2), {1, 0}, {kStateChanges}})
    ->Args({2048, 1, 512})
    ->Args({2048, 0, 512});

}  // namespace
