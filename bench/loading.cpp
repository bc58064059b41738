// Loading times of the real game on the demo data (headless): the persistent
// set read at start-up, and one level load of the house coming from another
// level, so that every texture and model of the house is read and placed.
#include <GameHarness.h>

#include <engine/vram/VramManager.h>
#include <pc/Audio/SoundRegistry.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Owned, so the game shuts down at exit: a sound device left open goes on
// mixing on its own thread while the exit unloads the libraries under it.
GameHarness& harness() {
    static std::unique_ptr<GameHarness> h = [] {
        setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        auto made = std::make_unique<GameHarness>();
        made->echo = false;
        made->prepare();
        made->clearLog();
        return made;
    }();
    return *h;
}

// Gives back everything the persistent load placed, so it can run again.
void forgetPersistentSet(Game& game) {
    for (auto& [hash, entry] : game.resourceCache.textures) releaseTextureSpaceNew(entry.texture);
    game.resourceCache.textures.clear();
    game.resourceCache.models.clear();
    releaseTextureSpaceNew(game.font.texture);
    game.font.texture = TextureInfo{};
    const int32_t* slots = &game.sounds.cursor_move;
    for (int i = 0; i < 23; ++i) unregisterSound(slots[i]);
    game.playerAnimations.clear();
    game.toriAnimations.clear();
}

void PersistentLoad(benchmark::State& state) {
    GameHarness& h = harness();
    Game& game = h.game();
    for (auto _ : state) {
        state.PauseTiming();
        forgetPersistentSet(game);
        h.clearLog();
        state.ResumeTiming();
        h.capturing([&] { game.loadPersistentResources(); });
    }
    if (!game.initialLoadDone) state.SkipWithError("the persistent load did not finish");
}
BENCHMARK(PersistentLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

void HouseLevelLoad(benchmark::State& state) {
    GameHarness& h = harness();
    Game& game = h.game();
    for (auto _ : state) {
        state.PauseTiming();
        h.capturing([&] { game.loadNewLevel(StringHash("korum_sw")); });
        h.clearLog();
        state.ResumeTiming();
        h.capturing([&] { game.loadNewLevel(StringHash("korum")); });
    }
    if (game.level.id != StringHash("korum") || game.level.staticObjects.empty())
        state.SkipWithError("the house did not load");
}
BENCHMARK(HouseLevelLoad)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
