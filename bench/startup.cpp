// Start-up of the real game program, from its launch to "Initial load done"
// (the title's files in; the title shows from the next frame), headless: SDL's
// offscreen driver and OpenAL's null device. Each run launches the program
// beside the benchmark and reads its log as it comes; where the time goes is
// told by the log lines that close each phase:
//   window_gl_gpu: the process, SDL, the window and GL context, the overlay,
//                  the shader programs and the GPU (up to the audio device's
//                  first line);
//   audio:         the OpenAL device and the tracker music;
//   first_load:    the game's preparation and the persistent load.
// Times in milliseconds, the whole wall clock (the program's own threads
// included).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The log line that ends each phase, in order.
struct Phase {
    const char* counter;
    const char* lineStart;
};
constexpr Phase kPhases[] = {
    {"window_gl_gpu", "Found OpenAL device"},
    {"audio", "[ALLOC] heap at start"},
    {"first_load", "Initial load done"},
};
constexpr int kPhaseCount = int(std::size(kPhases));

// Launches the program and returns the milliseconds from the launch to the
// end of each phase; empty when the program ended or failed first.
std::vector<double> launchAndTime(const std::string& program) {
    int out[2];
    if (pipe(out) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t child = 0;
    const Clock::time_point launched = Clock::now();
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::vector<double> ends;
    if (spawned == 0) {
        FILE* log = fdopen(out[0], "r");
        char line[4096];
        while (int(ends.size()) < kPhaseCount && std::fgets(line, sizeof line, log)) {
            const Phase& next = kPhases[ends.size()];
            if (std::strncmp(line, next.lineStart, std::strlen(next.lineStart)) == 0)
                ends.push_back(std::chrono::duration<double, std::milli>(Clock::now() - launched).count());
        }
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        std::fclose(log);
    } else {
        close(out[0]);
    }
    if (int(ends.size()) < kPhaseCount) ends.clear();
    return ends;
}

void StartUpToTitle(benchmark::State& state) {
    setenv("SDL_VIDEO_DRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "korum_velsa";
    std::vector<double> phaseTotals(kPhaseCount, 0.0);
    for (auto _ : state) {
        const std::vector<double> ends = launchAndTime(program.string());
        if (ends.empty()) {
            state.SkipWithError("the program did not reach \"Initial load done\"");
            return;
        }
        state.SetIterationTime(ends.back() / 1000.0);
        for (int i = 0; i < kPhaseCount; ++i) phaseTotals[size_t(i)] += ends[size_t(i)] - (i ? ends[size_t(i) - 1] : 0.0);
    }
    for (int i = 0; i < kPhaseCount; ++i)
        state.counters[kPhases[i].counter] = phaseTotals[size_t(i)] / double(state.iterations());
}
// One launch per repetition: the median of seven is the figure.
BENCHMARK(StartUpToTitle)->UseManualTime()->Iterations(1)->Repetitions(7)->Unit(benchmark::kMillisecond);

}  // namespace
