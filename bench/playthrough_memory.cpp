// Peak memory of a whole headless playthrough of the demo: the title, the
// house awake with its item, transform, notice, chair and kalimba cutscenes,
// bedtime into the dream hall, both eggs laid and the final cutscene, then
// the block world and the snow world through their doors and back, each
// level played for a while. Reports the process's peak resident set (VmHWM)
// and its resident set at the end (VmRSS), in megabytes, and how many of the
// playthrough's steps gave the player the game back.
//
// The game draws as the program does (GameHarness::drawPixels): every batch
// is handed to GL and rasterized. The harness's default of handing no draw
// to GL spares the tests time, but it also spares the GL driver the memory
// it takes for the frames, a large part of the peak (a software GL keeps
// each frame's binned draws and state until its threads have rasterized
// them), so without it this would measure a program that never runs.
#include "HeadlessGame.h"

#include <game/levels/house/SefaHouseLevelScript.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// A field of /proc/self/status in megabytes; 0 when it cannot be read.
double statusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

struct Playthrough {
    GameHarness& harness;
    int steps = 0;
    int backInPlay = 0;

    Game& game() { return harness.game(); }
    // Runs one step of the playthrough and plays it out to the player's control.
    void play(const char* what, const std::function<void()>& start, int settle = 60) {
        harness.capturing(start);
        const bool ok = headless::playOut(harness);
        harness.step(settle);
        ++steps;
        backInPlay += ok;
        std::fprintf(stderr, "%-16s %s (game state %d), %.1f MB resident\n", what, ok ? "in play" : "NOT BACK IN PLAY",
                     int(game().gameState), statusMegabytes("VmRSS"));
    }
    void visit(const char* level, const char* spawn = nullptr) {
        play(level, [&] { game().switchLevel(StringHash(level), spawn ? StringHash(spawn) : StringHash(), false); },
             300);
    }
    void layEgg(KV::Item item) {
        play("lay egg", [&] {
            game().addItem(item);
            game().onItemEquipped(item);
            game().playLayEggCutscene();
        });
    }
};

void BM_PlaythroughPeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        std::unique_ptr<GameHarness> harness(headless::newDrawingHarness());
        if (!harness->startAtMenu()) {
            state.SkipWithError("the title did not start");
            return;
        }
        Playthrough p{*harness};
        Game& g = p.game();
        p.visit("korum");
        for (KV::Item item : {KV::Item::Instructions, KV::Item::HatAndScarf, KV::Item::YukiOnna})
            p.play("get item", [&] { g.playGetItemCutscene(item); });
        p.play("equip", [&] { g.playEquipItemCutscene(KV::Item::HatAndScarf, true, true); });
        p.play("transform", [&] { g.playTransformCutscene(true); });
        p.play("transform back", [&] { g.playTransformCutscene(false); });
        p.play("notification", [&] { g.playNotificationCutscene("A notice for the playthrough."); });
        p.play("sit down", [&] { g.playSitDownCutscene(); });
        p.play("stand up", [&] { g.playStandUpCutscene(); });
        if (SefaHouseLevelScript* house = SefaHouseLevelScript::of(g)) {
            p.play("tv on", [&] { house->playTurnTVCutscene(true); });
            p.play("tv off", [&] { house->playTurnTVCutscene(false); });
        }
        p.play("kalimba", [&] { g.playKalimbaEnterCutscene(); });
        // To bed from beside it, as the bed's own interaction starts it.
        p.play("bedtime", [&] {
            g.player.position = g.level.getPointByTag(hashName("StartBedCutscene"), "StartBedCutscene").position;
            g.playGoToBedCutscene();
        }, 300);
        g.isDreaming = true;
        p.visit("korum", "Nexus");
        p.layEgg(KV::Item::HatAndScarf);
        p.layEgg(KV::Item::YukiOnna);
        p.visit("korum_bw");
        p.visit("korum", "FromBlockWorld");
        p.visit("korum_sw");
        p.visit("korum", "FromSnowWorld");
        p.visit("korum_bw");
        p.visit("korum_sw");
        p.visit("korum");
        harness->step(120);

        state.counters["peak_rss_mb"] = statusMegabytes("VmHWM");
        state.counters["end_rss_mb"] = statusMegabytes("VmRSS");
        state.counters["steps"] = p.steps;
        state.counters["back_in_play"] = p.backInPlay;
        state.counters["final_played"] = g.finalCutscenePlayed;
    }
}
BENCHMARK(BM_PlaythroughPeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
