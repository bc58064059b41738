/*
 * Runs one headless Game through scripted frames. The constructor builds the game with standard
 * output redirected and turns drawing off; prepare() captures Game::prepare and composes one frame
 * without an update; each step() applies the pad state, waits for the GPU clock to move, then runs
 * endFrame, update, compose and the audio updates inside capturing(). beginCapture and endCapture
 * point the stdout descriptor at a per-process temp file and append what was written to
 * `captured`. Held actions and stick values persist across frames, while one-shot presses are
 * cleared after the frame that applies them.
 */
#include "GameHarness.h"

#include <game/levels/LevelScriptFactory.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr float kStepSeconds = 1.0f / 60.0f;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr const char* kStickAxes[4] = {"LeftStickX", "LeftStickY", "RightStickX", "RightStickY"};

}  // namespace

GameHarness::GameHarness() {
    // The process id in the name keeps test processes running side by side from sharing one
    // capture file.
    capturePath = (std::filesystem::temp_directory_path() /
                   ("korum_game_log_" + std::to_string(::getpid()) + ".txt"))
                      .string();
    capturing([this] {
        instance = std::make_unique<Game>();
        instance->levelScriptFactory = createLevelScript;
    });
    // The game's context is current: its frames hand no draw to GL and
    // rasterize nothing until a test asks for pixels.
    instance->psxGpu.submitsDraws = false;
    // The discard is switched on only after Game construction, once the game's GL context exists
    // and is current.
    glEnable(GL_RASTERIZER_DISCARD);
}

void GameHarness::drawPixels() {
    // prepare() already composes a frame, so pixels must be on before it for later frames to build
    // on drawn ones.
    if (prepared) throw std::logic_error("GameHarness: drawPixels() must come before prepare()");
    glDisable(GL_RASTERIZER_DISCARD);
    instance->psxGpu.submitsDraws = true;
    pixels = true;
}

GameHarness::~GameHarness() {
    if (!instance) return;
    instance->shutdown();
    instance.reset();
    // The capture file is removed only when a game exists.
    std::remove(capturePath.c_str());
}

void GameHarness::prepare() {
    prepared = true;
    capturing([this] { instance->prepare(); });
    // Composes a frame without Game::update, so that the first step() runs a game frame.
    tick(false);
}

void GameHarness::step(int frames) {
    for (int i = 0; i < frames; ++i) tick(true);
}

void GameHarness::stepUndrawn(int frames) {
    PsxGpu& gpu = instance->psxGpu;
    // The previous flag is restored on both the normal and the exception path, so a throwing frame
    // cannot leave a drawing harness undrawn.
    const bool drawing = gpu.submitsDraws;
    gpu.submitsDraws = false;
    try {
        step(frames);
    } catch (...) {
        gpu.submitsDraws = drawing;
        throw;
    }
    gpu.submitsDraws = drawing;
}

bool GameHarness::stepUntil(const std::function<bool()>& done, int limit) {
    // `done` is checked before every frame: if it already holds, no frame runs, and a limit of 0
    // runs none. The return evaluates it once more.
    for (int i = 0; i < limit && !done(); ++i) step();
    return done();
}

bool GameHarness::startAtMenu() {
    prepare();
    // 600 frames are ten seconds at the 60 frames per second of kStepSeconds.
    return stepUntil([this] { return instance->gameState == GameState::MainMenu; }, 600);
}

bool GameHarness::switchToLevel(const char* level, StringHash spawn, int limit) {
    capturing([&] { instance->switchLevel(StringHash(level), spawn, false); });
    stepUntil([this] { return instance->gameState == GameState::Gameplay; }, limit);
    // The result of stepUntil is not used. Reaching gameplay is not enough: the level id must also
    // match, so gameplay resuming in another level returns false.
    return instance->gameState == GameState::Gameplay && instance->level.id == StringHash(level);
}

bool GameHarness::startInLevel(const char* level, StringHash spawn) {
    // Short-circuits: no level switch is tried when the menu was not reached.
    return startAtMenu() && switchToLevel(level, spawn);
}

void GameHarness::tick(bool runsGameFrame) {
    Game& g = *instance;
    if (runsGameFrame) {
        // The game runs a frame only when the GPU clock has moved on.
        while (g.psxGpu.now() == g.clockLast) {
        }
    }
    // The pad is applied before the captured block, so every tick, including prepare's, starts a
    // fresh action frame.
    applyPad();
    capturing([&] {
        // endFrame comes first and composeFrame always runs, so a tick with runsGameFrame false
        // still composes a frame without advancing the game.
        g.psxGpu.endFrame();
        if (runsGameFrame)
            g.update();
        g.composeFrame();
        g.audioManager.update();
        g.trackerMusicPlayer.update();
    });
}

void GameHarness::waitForSong() {
    Game& g = *instance;
    capturing([&] { takeBuiltSong(g.loadedSong, true); });
    // One frame runs between building the song and waiting for the render, and one runs after it.
    step();
    g.trackerMusicPlayer.waitUntilRendered();
    step();
}

void GameHarness::applyPad() {
    ActionMapping& mapping = instance->actionMapping;
    mapping.beginFrame();
    for (const std::string& name : held) mapping.pressAction(mapping.getActionId(name));
    // An action in both sets is pressed twice in the same frame. Clearing the set after this loop
    // makes press() last exactly one frame.
    for (const std::string& name : pressedOnce) mapping.pressAction(mapping.getActionId(name));
    pressedOnce.clear();
    for (int axis = 0; axis < 4; ++axis)
        mapping.addAxisValue(mapping.getActionId(kStickAxes[axis]), float(sticks[axis]) / 4096.0f);
    mapping.update(kStepSeconds);
}

// A set holds each name once: pressing the same action twice before a step gives one press.
// release() has no effect on a pending press.
void GameHarness::press(const std::string& action) { pressedOnce.insert(action); }

void GameHarness::hold(const std::string& action) { held.insert(action); }

// Releasing an action that is not held does nothing.
void GameHarness::release(const std::string& action) { held.erase(action); }

void GameHarness::leftStick(int32_t x, int32_t y) {
    sticks[0] = x;
    sticks[1] = y;
}

void GameHarness::rightStick(int32_t x, int32_t y) {
    sticks[2] = x;
    sticks[3] = y;
}

std::vector<std::string> GameHarness::logLines() const {
    std::vector<std::string> lines;
    std::istringstream in(captured);
    // getline splits on '\n', so "a\nb\n" yields two lines with no trailing empty one.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

reference::Picture GameHarness::frame() {
    if (!pixels) throw std::logic_error("GameHarness: frame() reads pixels; call drawPixels() before prepare()");
    PsxGpu& gpu = instance->psxGpu;
    std::vector<uint16_t> raw(size_t(kWidth) * kHeight);
    // Reads from the VRAM framebuffer at the GPU's current bufferIndex, at the display rectangle's
    // origin.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.vramFramebuffer[gpu.bufferIndex]);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // Each pixel is two bytes, so 2-byte packing keeps the 640-byte rows tightly packed.
    glPixelStorei(GL_PACK_ALIGNMENT, 2);
    const VramRect display = gpu.displayRect();
    // With GL_RGBA and 1_5_5_5_REV, red sits in bits 0-4, green in bits 5-9 and blue in bits
    // 10-14, matching the shifts 0, 5 and 10 below.
    glReadPixels(display.x, display.y, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, raw.data());
    reference::Picture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.rgb.reserve(raw.size() * 3);
    for (uint16_t p : raw)
        for (int shift : {0, 5, 10}) {
            const uint8_t c = uint8_t((p >> shift) & 31);
            // Widens 5 bits to 8 by repeating the top bits: 31 becomes 248|7 = 255, and 16 becomes
            // 128|4 = 132.
            picture.rgb.push_back(uint8_t(c << 3 | c >> 2));
        }
    return picture;
}

void GameHarness::beginCapture() {
    // Flushing first sends text already buffered by stdio to the old target, not into this
    // capture.
    std::fflush(stdout);
    savedStdout = ::dup(STDOUT_FILENO);
    // O_TRUNC makes the file hold only this capture's text, which endCapture appends to
    // `captured`.
    const int file = ::open(capturePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (savedStdout < 0 || file < 0) throw std::runtime_error("GameHarness: cannot capture standard output");
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
}

void GameHarness::endCapture() {
    // Flushing before restoring the descriptor puts the stdio buffer into the file.
    std::fflush(stdout);
    ::dup2(savedStdout, STDOUT_FILENO);
    ::close(savedStdout);
    savedStdout = -1;
    std::ifstream in(capturePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    captured += text;
    // The echo goes to the restored standard output, so it is not captured again.
    if (echo) std::fwrite(text.data(), 1, text.size(), stdout);
}
