// A window showing one fixed frame of GPU packets through the real
// presentation path, for end-to-end screenshots (tests/e2e/gpu_present.sh).
//
// The frame, in console pixels: a light grey background reaching every
// edge of the 320x240 picture, and over rows 40 to 199 three bars, red
// (x 0-105), green (106-213) and blue (214-319), with a textured, gouraud
// and semi-transparent sample in the middle of each.
#include <pc/app/PCApplication.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t xy(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }

class GpuTestFrame final : public PCApplication {
public:
    void prepare() override {
        setWindowTitle("GPU test frame");
        gpu = &psxGpu;
        // A 4-bit checkerboard with its colour table, placed where textures go.
        std::vector<uint16_t> texels(4 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 4; ++x) texels[size_t(y * 4 + x)] = ((y / 4) % 2) ? 0x2121 : 0x1212;
        psxGpu.uploadToVram(texels, {640, 0, 4, 16});
        const std::vector<uint16_t> table = {0, 0x7FFF, 0x0421};
        psxGpu.uploadToVram(table, {0, 496, 3, 1});
    }

    void update() override {
        Arena& arena = arenas[size_t(psxGpu.bufferIndex)];
        arena.clear();
        uint32_t env[3], clear[3];
        psxGpu.buildDrawEnvironment(env);
        psxGpu.buildClearCommand(clear, rgb(0xC0, 0xC0, 0xC0));
        add(arena, {env[0], env[1], env[2]});
        add(arena, {clear[0], clear[1], clear[2]});
        add(arena, {0xE1000000});
        add(arena, {0x60000000 | rgb(0xF8, 0, 0), xy(0, 40), xy(106, 160)});
        add(arena, {0x60000000 | rgb(0, 0xF8, 0), xy(106, 40), xy(108, 160)});
        add(arena, {0x60000000 | rgb(0, 0, 0xF8), xy(214, 40), xy(106, 160)});
        // Small samples that stay inside the bars' middles.
        add(arena, {0xE100000A});  // texture page 640, 0, 4-bit
        add(arena, {0x7C808080, xy(45, 60), uint32_t(496 << 6) << 16});  // colour table at 0, 496
        add(arena, {0x38000000 | rgb(0xF8, 0xF8, 0), xy(150, 60), rgb(0, 0xF8, 0xF8), xy(170, 60),
                    rgb(0xF8, 0, 0xF8), xy(150, 80), rgb(0xF8, 0xF8, 0xF8), xy(170, 80)});
        add(arena, {0xE1000020});
        add(arena, {0x62000000 | rgb(0x40, 0x40, 0x40), xy(255, 60), xy(20, 20)});
        for (Fragment* f : arena.fragments) gpu->chain(f);
    }

private:
    struct Arena {
        std::vector<std::vector<uint64_t>> blocks;
        std::vector<Fragment*> fragments;
        void clear() {
            blocks.clear();
            fragments.clear();
        }
    };

    static void add(Arena& arena, std::vector<uint32_t> words) {
        std::vector<uint64_t>& block = arena.blocks.emplace_back(2 + (words.size() + 1) / 2, 0);
        auto* f = reinterpret_cast<Fragment*>(block.data());
        f->next = nullptr;
        f->count = uint32_t(words.size());
        for (size_t i = 0; i < words.size(); ++i) f->words()[i] = words[i];
        arena.fragments.push_back(f);
    }

    std::array<Arena, 2> arenas;
};

}  // namespace

int main(int, char**) {
    GpuTestFrame app;
    return app.run();
}
