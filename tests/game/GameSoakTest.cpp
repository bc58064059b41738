// Random play on the real game, headless: thousands of frames of pad input
// drawn from a fixed seed, weighted toward walking and Cross, with jumps, the
// pause menu, Select, the debug menu and its level choice mixed in. A run
// fails on an exception, on memory that keeps growing, or on a soft lock (the
// player out of control for longer than the game ever takes it away, in
// whatever states, or held as long by a notice or a dialogue box), and names
// the seed, the frame and the last inputs so that the failure replays
// exactly: the input is a pure function of the seed. Locks planted on purpose
// show that the check can fail.
//
// The CI run is short, but each seed runs twice the lock bound, so a lock
// that sets in during its first half is reported; scripts/soak.sh runs long
// ones through the same test:
//   KORUM_SOAK_FIRST_SEED   first seed (default 1)
//   KORUM_SOAK_SEEDS        how many seeds, one test case each (default 2)
//   KORUM_SOAK_FRAMES       frames per seed (default 4800)
#include <GameHarness.h>

#include <characters/actions/PlayingActionLists.h>
#include <game/Game.h>
#include <game/levels/house/SefaHouseLevelScript.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The longest the player is out of control before the run counts as locked:
// 40 seconds. The game's own longest stretch in 100,000-frame runs of 15
// seeds is going to bed (the slowed walk to it, the countdown, the capture
// and the dream's first glide), up to 1,544 frames; a notice, a dialogue box
// or a dream's bed waiting for Cross counts as control. A notice or a
// dialogue box open as long as that is a lock too: the soak's input presses
// Cross every few seconds, and a box that never takes it holds her for good.
constexpr int kLockFrames = 2400;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// Resident memory of this process in MiB.
long residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// One thing a player does with the pad for a while.
struct Gesture {
    std::string name;
    std::vector<std::string> held;    // down for the whole gesture
    std::vector<std::string> pressed; // down in its first frame only
    int32_t stickX = 0, stickY = 0;   // left stick, 4.12
    int32_t rightX = 0;               // right stick, 4.12
    int frames = 1;
    int startFrame = 0;
};

std::string describe(const Gesture& g) {
    std::ostringstream out;
    out << "frame " << g.startFrame << ": " << g.name << " for " << g.frames;
    for (const std::string& b : g.held) out << " +" << b;
    for (const std::string& b : g.pressed) out << " " << b;
    if (g.stickX || g.stickY) out << " stick(" << g.stickX << "," << g.stickY << ")";
    if (g.rightX) out << " right(" << g.rightX << ")";
    return out.str();
}

// Draws gestures from the seed: mostly walking and Cross, some jumping and
// menu buttons, rarely the pause menu, Select, and the debug menu's chord
// (held L2 and Square, then Triangle) that leads to its level choice.
class GestureSource {
public:
    explicit GestureSource(uint32_t seed) : rng(seed) {}

    Gesture next() {
        if (!queued.empty()) {
            Gesture g = queued.front();
            queued.pop_front();
            return g;
        }
        struct Kind {
            int weight;
            const char* name;
        };
        static constexpr Kind kKinds[] = {
            {30, "walk"}, {8, "run"},      {20, "cross"},  {7, "jump"},   {6, "menu"},  {4, "circle"},
            {3, "start"}, {2, "select"},   {3, "look"},    {6, "wait"},   {2, "debug"}, {2, "shoulder"},
            {2, "travel"},
        };
        int total = 0;
        for (const Kind& k : kKinds) total += k.weight;
        int roll = uniform(0, total - 1);
        const Kind* kind = &kKinds[0];
        for (const Kind& k : kKinds) {
            if (roll < k.weight) {
                kind = &k;
                break;
            }
            roll -= k.weight;
        }
        Gesture g;
        g.name = kind->name;
        const std::string name = kind->name;
        if (name == "walk" || name == "run") {
            static constexpr int32_t kDirs[][2] = {{0, -4096}, {0, 4096}, {-4096, 0}, {4096, 0},
                                                   {-2896, -2896}, {2896, -2896}, {-2896, 2896}, {2896, 2896}};
            const auto& d = kDirs[uniform(0, 7)];
            g.stickX = d[0];
            g.stickY = d[1];
            g.frames = uniform(10, 120);
            if (name == "run") g.held = {"Square"};
        } else if (name == "cross") {
            g.pressed = {"Cross"};
            g.frames = uniform(2, 30);
        } else if (name == "jump") {
            g.pressed = {"Triangle"};
            g.frames = uniform(5, 40);
        } else if (name == "menu") {
            static const char* kButtons[] = {"Up", "Down", "Left", "Right"};
            g.pressed = {kButtons[uniform(0, 3)]};
            g.frames = uniform(2, 12);
        } else if (name == "circle") {
            g.pressed = {"Circle"};
            g.frames = uniform(2, 30);
        } else if (name == "start") {
            g.pressed = {"Start"};
            g.frames = uniform(2, 30);
        } else if (name == "select") {
            g.pressed = {"Select"};
            g.frames = uniform(2, 30);
        } else if (name == "look") {
            g.rightX = uniform(0, 1) ? 4096 : -4096;
            g.frames = uniform(5, 40);
        } else if (name == "wait") {
            g.frames = uniform(10, 90);
        } else if (name == "debug") {
            // The chord alone, which opens or closes the debug menu.
            g.held = {"L2", "Square"};
            g.frames = 2;
            Gesture chord = g;
            chord.pressed = {"Triangle"};
            queued.push_back(chord);
        } else if (name == "travel") {
            // The debug menu's level choice, as a player steers it: open the
            // menu, down to "Level select", then down to one of the levels.
            g.held = {"L2", "Square"};
            g.frames = 2;
            auto then = [&](const char* button) {
                Gesture step;
                step.name = "travel";
                step.pressed = {button};
                step.frames = 3;
                queued.push_back(step);
            };
            then("Triangle");
            queued.back().held = {"L2", "Square"};
            then("Down");
            then("Down");
            then("Cross");
            for (int i = uniform(0, 2); i > 0; --i) then("Down");
            then("Cross");
        } else {
            static const char* kButtons[] = {"L1", "R1", "L2", "R2"};
            g.pressed = {kButtons[uniform(0, 3)]};
            g.frames = uniform(2, 20);
        }
        return g;
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    std::mt19937 rng;
    std::deque<Gesture> queued;
};

const char* stateName(GameState s) {
    switch (s) {
        case GameState::None: return "None";
        case GameState::Gameplay: return "Gameplay";
        case GameState::Cutscene: return "Cutscene";
        case GameState::LevelTransition: return "LevelTransition";
        case GameState::Loading: return "Loading";
        case GameState::MainMenu: return "MainMenu";
        case GameState::PauseMenu: return "PauseMenu";
        case GameState::CaptureEffect: return "CaptureEffect";
        case GameState::ZiboGame: return "ZiboGame";
        case GameState::ZiboPrompt: return "ZiboPrompt";
        case GameState::Kalimba: return "Kalimba";
    }
    return "?";
}

// States a player drives with the pad and leaves with it; time spent in them
// is the player's own choice, not a lock.
// The demo levels by name; the game's own registry may not know them.
std::string levelName(StringHash id) {
    for (const char* name : {"korum", "korum_bw", "korum_sw"})
        if (id.hash == hashName(name)) return name;
    char text[16];
    std::snprintf(text, sizeof text, "%08x", id.hash);
    return text;
}

bool playerDrivesState(GameState s) {
    return s == GameState::MainMenu || s == GameState::PauseMenu || s == GameState::ZiboGame ||
           s == GameState::ZiboPrompt || s == GameState::Kalimba;
}

// A notice or a dialogue box waiting for Cross.
bool boxOpen(Game& game) { return game.notification.active || game.dialogueBox.open; }

// In control: in play with the pad (at the house's desk the pad steers the
// chair, though the game counts that as out of control), in a screen the
// player leaves with it, or held only until the player presses Cross (a box,
// the bed of a dream).
bool inControl(Game& game) {
    const GameState state = game.gameState;
    if (playerDrivesState(state)) return true;
    if (boxOpen(game)) return true;
    if (game.canGetOutOfBed && Game::isActionListPlaying("go_to_bed_cutscene")) return true;
    if (state != GameState::Gameplay) return false;
    return game.playerControl || (game.player.atDesk && SefaHouseLevelScript::of(game));
}

struct SoakRun {
    // Empty when the run went through.
    std::string failure;
    std::string summary;
    bool reachedGameplay = false;
    long lateGrowthMiB = 0;
    int longestWithoutControl = 0;
};

// A fault planted in the game before every frame from `from` on, for good.
struct PlantedLock {
    int from = -1;
    void (*plant)(Game&) = nullptr;
};

// Plays `frames` frames of the seed's input, with the planted lock if any.
SoakRun soak(uint32_t seed, int frames, PlantedLock planted = {}) {
    SoakRun run;
    GameHarness harness;
    harness.echo = false;
    Game& game = harness.game();
    harness.prepare();

    GestureSource source(seed);
    std::deque<Gesture> recent;
    std::set<std::string> statesSeen;
    std::set<std::string> levelsSeen;
    std::map<std::string, int> framesPerState;
    long warmMiB = 0, peakMiB = residentMiB();
    int nextSample = 0;
    int lastInControl = 0;
    // The frame the open box opened on, -1 while no box is open.
    int boxOpenSince = -1;
    // What the current stretch without control went through, and the longest's.
    std::set<std::string> stretch;
    std::string longestStretch;

    auto context = [&](int frame) {
        std::ostringstream out;
        out << "seed " << seed << ", frame " << frame << " (replay: KORUM_SOAK_FIRST_SEED=" << seed
            << " KORUM_SOAK_SEEDS=1 KORUM_SOAK_FRAMES=" << frame + 1 << ")\nlast inputs:\n";
        for (const Gesture& g : recent) out << "  " << describe(g) << "\n";
        out << "state " << stateName(game.gameState) << ", playerControl " << game.playerControl << ", level "
            << levelName(game.level.id) << "\nlast log lines:\n";
        const std::vector<std::string> lines = harness.logLines();
        for (size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i) out << "  " << lines[i] << "\n";
        return out.str();
    };

    int frame = 0;
    while (frame < frames) {
        Gesture g = source.next();
        g.startFrame = frame;
        recent.push_back(g);
        if (recent.size() > 16) recent.pop_front();

        for (const std::string& b : g.held) harness.hold(b);
        for (const std::string& b : g.pressed) harness.press(b);
        harness.leftStick(g.stickX, g.stickY);
        harness.rightStick(g.rightX, 0);
        for (int i = 0; i < g.frames && frame < frames; ++i, ++frame) {
            if (planted.plant && frame >= planted.from) planted.plant(game);
            try {
                harness.step();
            } catch (const std::exception& e) {
                run.failure = "exception \"" + std::string(e.what()) + "\" at " + context(frame);
                return run;
            }
            const GameState state = game.gameState;
            statesSeen.insert(stateName(state));
            ++framesPerState[stateName(state)];
            if (state == GameState::Gameplay) levelsSeen.insert(levelName(game.level.id));

            if (inControl(game)) {
                lastInControl = frame;
                stretch.clear();
            } else {
                stretch.insert(stateName(state));
                for (const auto& entry : playingActionLists) stretch.insert(nameText(entry.first));
            }
            if (frame - lastInControl > run.longestWithoutControl) {
                run.longestWithoutControl = frame - lastInControl;
                longestStretch.clear();
                for (const std::string& what : stretch) longestStretch += " " + what;
            }
            if (frame - lastInControl > kLockFrames) {
                run.failure = "soft lock: no control for " + std::to_string(frame - lastInControl) + " frames, now " +
                              stateName(state) + ", at " + context(frame);
                return run;
            }
            if (!boxOpen(game)) boxOpenSince = -1;
            else if (boxOpenSince < 0) boxOpenSince = frame;
            if (boxOpenSince >= 0 && frame - boxOpenSince + 1 >= kLockFrames) {
                run.failure = "soft lock: a box open for " + std::to_string(frame - boxOpenSince + 1) +
                              " frames, now " + stateName(state) + ", at " + context(frame);
                return run;
            }
        }
        for (const std::string& b : g.held) harness.release(b);
        if (std::getenv("KORUM_SOAK_TRACE") && g.name == "travel")
            std::fprintf(stderr, "%s -> state %s menu %d page %d cursor %d level %s\n", describe(g).c_str(),
                         stateName(game.gameState), game.debugMenu.open, game.debugMenu.page, game.debugMenu.cursor,
                         levelName(game.level.id).c_str());

        // The captured log would grow with the run and hide a real leak.
        if (harness.logLines().size() > 400) harness.clearLog();
        if (frame >= nextSample || frame >= frames) {
            nextSample = frame + 300;
            const long now = residentMiB();
            peakMiB = std::max(peakMiB, now);
            if (frame < frames / 4) warmMiB = std::max(warmMiB, now);
            else run.lateGrowthMiB = std::max(run.lateGrowthMiB, now - warmMiB);
        }
    }

    std::ostringstream summary;
    summary << "soak seed " << seed << ": " << frames << " frames; states";
    for (const auto& [name, count] : framesPerState) summary << " " << name << "=" << count;
    summary << "; levels";
    for (const std::string& l : levelsSeen) summary << " " << l;
    summary << "; longest without control " << run.longestWithoutControl << " frames (" << longestStretch << " )";
    summary << "; peak resident " << peakMiB << " MiB";
    run.summary = summary.str();
    run.reachedGameplay = statesSeen.count("Gameplay") != 0;
    return run;
}

class GameSoak : public ::testing::TestWithParam<uint32_t> {};

TEST_P(GameSoak, RandomPlayNeverCrashesLeaksOrLocks) {
    const SoakRun run = soak(GetParam(), envInt("KORUM_SOAK_FRAMES", 2 * kLockFrames));
    if (!run.failure.empty()) FAIL() << run.failure;
    std::printf("%s\n", run.summary.c_str());
    RecordProperty("summary", run.summary);

    EXPECT_TRUE(run.reachedGameplay) << "random play never reached gameplay: " << run.summary;
#ifndef KORUM_TESTS_UNDER_SANITIZERS
    // After the first quarter every level's resources have had their chance to
    // load; what grows past that, beyond allocator slack, is kept for good.
    EXPECT_LT(run.lateGrowthMiB, 64) << "memory kept growing: " << run.summary;
#endif
}

// The lock check can fail: a lock planted for good partway through the first
// seed's run is reported once the bound has passed.
struct LockCase {
    const char* name;
    void (*plant)(Game&);
    const char* reported;
};

class GameSoakLockCheck : public ::testing::TestWithParam<LockCase> {};

TEST_P(GameSoakLockCheck, APlantedLockIsReported) {
    // The seed's player has left the title by then.
    constexpr int kPlantedAt = 1200;
    const SoakRun run = soak(1, kPlantedAt + kLockFrames + 300, {kPlantedAt, GetParam().plant});
    EXPECT_EQ(run.failure.rfind(GetParam().reported, 0), 0u) << (run.failure.empty() ? run.summary : run.failure);
}

const LockCase kLockCases[] = {
    {"ControlTakenAway",
     [](Game& game) {
         game.playerControl = false;
         game.player.atDesk = 0;
     },
     "soft lock: no control for "},
    // A dialogue box that does not react to the pad: Cross never closes it.
    {"ABoxThatIgnoresCross",
     [](Game& game) {
         game.dialogueBox.open = true;
         game.dialogueBox.active = false;
     },
     "soft lock: a box open for 2400 frames"},
};

INSTANTIATE_TEST_SUITE_P(Planted, GameSoakLockCheck, ::testing::ValuesIn(kLockCases),
                         [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

std::vector<uint32_t> soakSeeds() {
    const int first = envInt("KORUM_SOAK_FIRST_SEED", 1);
    const int count = envInt("KORUM_SOAK_SEEDS", 2);
    std::vector<uint32_t> seeds;
    for (int i = 0; i < count; ++i) seeds.push_back(uint32_t(first + i));
    return seeds;
}

INSTANTIATE_TEST_SUITE_P(Seeds, GameSoak, ::testing::ValuesIn(soakSeeds()));

}  // namespace
