// The real game, headless, for scripted runs.
//
// A GameHarness builds the one Game of the test process the way the program
// does (the window on SDL's offscreen driver, OpenAL's null device, the data
// beside the test binary, the level scripts' factory), prepares it, and then
// runs game frames back to back without sleeping. Tests drive the pad by
// action name, read the game's state directly, read the log the game printed
// and read back the 320x240 frame it drew.
//
//     GameHarness harness;            // Game built, not prepared
//     harness.prepare();              // persistent load; game state Loading
//     harness.step();                 // one game frame: the main menu starts
//     harness.press("Cross");         // pressed in the next frame only
//     harness.hold("Square");         // down from the next frame on ...
//     harness.leftStick(0, -4096);    // ... with the stick pushed forward
//     harness.step(30);
//     harness.release("Square");
//     EXPECT_EQ(harness.game().gameState, GameState::Gameplay);
//     EXPECT_TRUE(harness.logged("Initial load done"));
//     reference::Picture picture = harness.frame();
//
// Frames are drawn without pixels unless the test asks for them: the GPU
// still decodes and batches every packet, but hands no batch to GL
// (PsxGpu::submitsDraws) and rasterizes nothing else
// (GL_RASTERIZER_DISCARD), which spares most of a frame's time in a software
// GL. The game never reads its pixels back, so what it does is the
// same either way; a test that reads the frame calls drawPixels() before
// prepare(), and frame() refuses without it.
//
// Every step() runs exactly one Game::runFrame: the harness composes one
// frame before the first step (no game frame runs before the GPU has
// composed one) and waits out the GPU clock's microsecond between steps.
// ctest runs each test case in its own process, so one harness per test.
#pragma once

#include "ReferencePicture.h"

#include <game/Game.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class GameHarness {
public:
    GameHarness();
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    Game& game() { return *instance; }

    // Every frame from now on writes its pixels, for a test that reads them;
    // before prepare() only (a frame needs the pixels of those before it).
    void drawPixels();

    // Game::prepare with its log captured, then one composed frame so that
    // the next step runs a game frame.
    void prepare();

    // Runs `frames` game frames: the pad as set, the game's update, the
    // compose of its packets and the audio update.
    void step(int frames = 1);

    // Runs `frames` game frames as step() does, but hands their primitives
    // to no one (fills and copies of video memory still happen): for frames
    // whose picture the next drawn frame paints over whole, where a test
    // that reads pixels wants only the game to move on.
    void stepUndrawn(int frames = 1);

    // Steps until `done` holds or `limit` frames have run; whether it holds.
    bool stepUntil(const std::function<bool()>& done, int limit);

    // Songs are built and rendered off the main thread, in their own time:
    // waits until the loaded song's module is built and the music's worker
    // has rendered what it was asked for, then steps one frame, which starts
    // a song the game is waiting for and hands the rendered seconds over.
    void waitForSong();

    // The set-up most game tests share: prepare, then step into the main
    // menu. Whether the menu was reached.
    bool startAtMenu();
    // Switches to a level (a spawn of zero: the level's default) from where
    // the game is, the log captured, and steps until play resumes. Whether
    // the game is in play in that level.
    bool switchToLevel(const char* level, StringHash spawn = StringHash(), int limit = 900);
    // startAtMenu, then switchToLevel.
    bool startInLevel(const char* level, StringHash spawn = StringHash());

    // The button goes down in the next frame and up after it.
    void press(const std::string& action);
    // The button stays down from the next frame until release().
    void hold(const std::string& action);
    void release(const std::string& action);
    // Stick deflections in 4.12 (-4096..4096; y negative is forward); they
    // stay until changed.
    void leftStick(int32_t x, int32_t y);
    void rightStick(int32_t x, int32_t y);

    // Everything the game printed on standard output since it was built.
    const std::string& log() const { return captured; }
    // The printed lines, in order.
    std::vector<std::string> logLines() const;
    bool logged(const std::string& text) const { return captured.find(text) != std::string::npos; }
    // Forgets the log so far (for a test that checks only later lines).
    void clearLog() { captured.clear(); }

    // The last composed 320x240 frame, 24-bit RGB rows top to bottom; only
    // after drawPixels().
    reference::Picture frame();

    // Whether captured output is also shown (on by default, so a failing
    // test's output tells what the game said).
    bool echo = true;

    // Runs a piece of the test with the game's standard output captured.
    template <class F>
    void capturing(F&& f) {
        beginCapture();
        try {
            f();
        } catch (...) {
            endCapture();
            throw;
        }
        endCapture();
    }

private:
    void tick(bool runsGameFrame);
    void applyPad();
    void beginCapture();
    void endCapture();

    std::unique_ptr<Game> instance;
    bool prepared = false;
    bool pixels = false;
    std::set<std::string> held;
    std::set<std::string> pressedOnce;
    int32_t sticks[4] = {0, 0, 0, 0};
    std::string captured;
    int savedStdout = -1;
    std::string capturePath;
};
