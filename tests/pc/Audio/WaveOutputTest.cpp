// End to end: the real manager and tracker player on OpenAL Soft's wave
// driver, which writes what would reach the speakers to a file. OpenAL reads
// its configuration once per process, so the playing half runs in a child
// process of this test binary (the disabled test below, run on purpose).
#include "AudioTestSupport.h"

#include <pc/Audio/AudioManager.h>
#include <pc/Audio/SoundEffectVoices.h>
#include <pc/Audio/TrackerMusicPlayer.h>
#include <pc/Audio/WavReader.h>

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

constexpr double kPlaySeconds = 2.0;
constexpr const char* kDirVariable = "KORUM_WAVE_TEST_DIR";

std::vector<uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int runChild(const std::filesystem::path& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.starts_with("ALSOFT_") || entry.starts_with(kDirVariable)) continue;
        env.push_back(entry);
    }
    env.push_back("ALSOFT_CONF=" + (dir / "alsoft.conf").string());
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back(std::string(kDirVariable) + "=" + dir.string());
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=WaveOutputChild.DISABLED_PlaysToneAndModule";
    std::string disabled = "--gtest_also_run_disabled_tests";
    char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(WaveOutput, ToneWithReverbAndTrackerModuleReachTheOutputFile) {
    TempDir dir("wave");
    const auto output = dir.file("out.wav");
    std::ofstream(dir.file("alsoft.conf")) << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\n"
                                              "frequency=48000\n[wave]\nfile="
                                           << output.string() << "\n";
    writeBytes(dir.file("tone.wav"), toneWav(1, 44100, 0.5, 880.0));
    writeBytes(dir.file("song.mod"), sustainedToneModule());

    ASSERT_EQ(runChild(dir.path()), 0);

    WavData wav;
    ASSERT_TRUE(WavReader::read(output, wav));
    ASSERT_EQ(wav.channels, 2);
    ASSERT_EQ(wav.bitsPerSample, 16);
    // Switching HRTF on may reset the device to the rate of the HRTF data.
    const auto rate = int(wav.sampleRate);
    ASSERT_GE(rate, 44100);
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(wav.samples.data()),
                                           wav.samples.size() / 2);
    const double seconds = double(samples.size() / 2) / rate;
    EXPECT_GE(seconds, kPlaySeconds * 0.9);
    EXPECT_LE(seconds, kPlaySeconds + 3.0);

    // The device runs from init to shutdown, a little longer than the sound:
    // look at the span from the first to the last audible 10 ms.
    const auto window = size_t(rate / 100);
    const size_t frames = samples.size() / 2;
    size_t first = frames, last = 0;
    for (size_t f = 0; f + window <= frames; f += window)
        if (rms(samples, 2, f, window) >= 30.0) {
            first = std::min(first, f);
            last = f + window;
        }
    ASSERT_LT(first, last) << "the file is silent";
    EXPECT_GE(double(last - first) / rate, kPlaySeconds * 0.8);
    const std::span<const int16_t> audible = samples.subspan(first * 2, (last - first) * 2);
    // The tone sits on top of the music at the start, the music alone goes on.
    const double start = rms(audible, 2, 0, size_t(rate / 5));
    const double later = rms(audible, 2, size_t(rate), size_t(rate / 5));
    EXPECT_GT(later, 500.0);
    EXPECT_GT(start, later * 1.3);
    EXPECT_LT(longestSilence(audible, 2, rate), window * 10);
}

// The child: runs only when started by the test above.
TEST(WaveOutputChild, DISABLED_PlaysToneAndModule) {
    const char* dirText = std::getenv(kDirVariable);
    ASSERT_NE(dirText, nullptr);
    const std::filesystem::path dir = dirText;

    AudioManager manager;
    ASSERT_TRUE(manager.init());
    audioManager = &manager;
    TrackerMusicPlayer player;
    ASSERT_TRUE(player.init());
    trackerMusicPlayer = &player;

    const auto song = readAll(dir / "song.mod");
    openmpt::module module(song);
    player.setModule(&module);
    player.play();
    const SoundHandle tone = SoundHandle(registerSound((dir / "tone.wav").string()));
    ASSERT_EQ(playSFX(tone, 0, kFullVolume, true), 0);

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(kPlaySeconds);
    while (std::chrono::steady_clock::now() < end) {
        releaseFinishedVoices();
        manager.update();
        player.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    player.setModule(nullptr);
    audioManager = nullptr;
    trackerMusicPlayer = nullptr;
    manager.shutdown();  // closing the device completes the file's header
}
