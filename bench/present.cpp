// The presentation of a composed frame into a 960x720 window, headless (SDL's
// offscreen driver): the CRT path, and the post-process path beside it. Wall
// time and the whole process's CPU per present, the software GL's rasterizer
// threads included. The label holds a hash of the window's pixels
// as drawn, to tell a change of cost from a change of picture.
#include <pc/app/PCApplication.h>
#include <pc/gpu/DisplayGeometry.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

class StillApp : public PCApplication {
public:
    void prepare() override {}
    void update() override {}
};

// A picture with every level of every channel, the shader's blur, scanlines
// and mask have something to change everywhere.
void paintTestFrame(PsxGpu& gpu) {
    std::vector<uint16_t> pixels(size_t(kDisplayWidth) * kDisplayHeight);
    for (int y = 0; y < kDisplayHeight; ++y)
        for (int x = 0; x < kDisplayWidth; ++x)
            pixels[size_t(y * kDisplayWidth + x)] =
                uint16_t((x & 31) | ((y & 31) << 5) | (((x / 32 + y / 32) & 31) << 10));
    for (int buffer = 0; buffer < 2; ++buffer)
        gpu.uploadToVram(pixels, {0, int16_t(displayTop(buffer)), int16_t(kDisplayWidth), int16_t(kDisplayHeight)});
}

// Shut down at exit: a sound device left open goes on mixing while the exit
// unloads the libraries under it.
struct ShutDown {
    void operator()(StillApp* a) const {
        a->shutdown();
        delete a;
    }
};

StillApp& app() {
    static std::unique_ptr<StillApp, ShutDown> made = [] {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::unique_ptr<StillApp, ShutDown> a(new StillApp);
        paintTestFrame(a->psxGpu);
        return a;
    }();
    return *made;
}

// FNV-1a of the window's pixels.
uint64_t windowPictureHash(const StillApp& a) {
    std::vector<uint8_t> rgba(size_t(a.windowWidth) * size_t(a.windowHeight) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, a.windowWidth, a.windowHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : rgba) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

void BM_Present(benchmark::State& state) {
    StillApp& a = app();
    a.crtEnabled = state.range(0) != 0;
    a.composeFrame();
    glFinish();
    for (auto _ : state) {
        a.present();
        glFinish();
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "picture %016llx", static_cast<unsigned long long>(windowPictureHash(a)));
    state.SetLabel(picture);
}
BENCHMARK(BM_Present)->ArgName("crt")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace
