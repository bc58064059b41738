// What each game state advances in a frame, and the steps of the gameplay
// update that belong to no other concern: capture countdown, prompt slide,
// kalimba scroll, the cursor animation, emitters and particles, the song
// hand-over and the level script's update.
#include <GameHarness.h>

#include "FrameTime.h"

#include <gtest/gtest.h>

namespace {

class StateUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.prepare();
        harness.step();  // into the main menu, with gameplay initialised
    }
    Game& game() { return harness.game(); }
    // Sets the state directly and runs one frame of kFrame. Each frame adds 68 raw units to a
    // fixed-point timer, the figure behind every expected change below.
    void update(GameState state) {
        game().gameState = state;
        harness.capturing([&] { game().updateState(kFrame); });
    }

    GameHarness harness;
};

// Counts the script's updates.
class CountingScript : public LevelScript {
public:
    // Holds a reference to the caller's counter and adds dt's raw value to it, so one frame adds
    // 68.
    CountingScript(Game& game, int& updates) : LevelScript(game), count(updates) {}
    void update(Fixed dt) override { count += dt.raw(); }
    int& count;
};

}  // namespace

TEST_F(StateUpdateTest, EachStateAdvancesWhatItAnimates) {
    struct Seen {
        int32_t loading, capture, slide, scrollTop, scrollBottom, cursorTimer;
    };
    struct Case {
        GameState state;
        Seen change;
    } cases[] = {
        {GameState::Loading, {68, 0, 0, 0, 0, 68}},
        {GameState::CaptureEffect, {0, -68, 0, 0, 0, 0}},
        {GameState::ZiboPrompt, {0, 0, -68 * 20, 0, 0, 0}},
        {GameState::Kalimba, {0, 0, 0, -1, 1, 68}},
        {GameState::Gameplay, {0, 0, 0, 0, 0, 68}},
        {GameState::Cutscene, {0, 0, 0, 0, 0, 68}},
        {GameState::None, {0, 0, 0, 0, 0, 68}},
        {GameState::PauseMenu, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Every case starts from the same values. The capture is marked taken because an untaken
        // capture runs no countdown. A slide of 20000 leaves room for a full -1360 step without
        // reaching the 0 it stops at.
        game().initialLoadPending = false;
        game().capture.taken = true;
        game().capture.countdown = 1000;
        game().prompt.slide = Fixed::fromRaw(20000);
        game().prompt.slideMode = 0;
        game().cursorFrameTimer = Fixed();
        const Seen before{game().loadingTime.raw(), game().capture.countdown, game().prompt.slide.raw(),
                          game().kalimba.scroll[0], game().kalimba.scroll[1], game().cursorFrameTimer.raw()};
        update(c.state);
        const Seen after{game().loadingTime.raw(), game().capture.countdown, game().prompt.slide.raw(),
                         game().kalimba.scroll[0], game().kalimba.scroll[1], game().cursorFrameTimer.raw()};
        // The state's number labels any failing expectation.
        const int state = int(c.state);
        EXPECT_EQ(after.loading - before.loading, c.change.loading) << state;
        EXPECT_EQ(after.capture - before.capture, c.change.capture) << state;
        EXPECT_EQ(after.slide - before.slide, c.change.slide) << state;
        EXPECT_EQ(after.scrollTop - before.scrollTop, c.change.scrollTop) << state;
        EXPECT_EQ(after.scrollBottom - before.scrollBottom, c.change.scrollBottom) << state;
        EXPECT_EQ(after.cursorTimer - before.cursorTimer, c.change.cursorTimer) << state;
    }
}

TEST_F(StateUpdateTest, TheCaptureEffectStepsEveryIntervalAndEndsBackInGameplay) {
    game().capture.taken = true;
    game().capture.shrinking = true;
    game().capture.step = 15;
    game().capture.countdown = 0;
    update(GameState::CaptureEffect);
    // Shrinking from step 15 moves to 16 and reloads the countdown with 205. A second run from 0
    // keeps the step at 16.
    EXPECT_EQ(game().capture.step, 16);
    EXPECT_EQ(game().capture.countdown, 205);
    EXPECT_TRUE(game().capture.stepChanged);
    game().capture.countdown = 0;
    update(GameState::CaptureEffect);
    EXPECT_EQ(game().capture.step, 16) << "held at the last step";

    // Growing from step 1: a countdown of 68 reaches exactly 0 after one frame and runs out only
    // on the next. Then the step falls to 0 and the state returns to Gameplay.
    game().capture.shrinking = false;
    game().capture.step = 1;
    game().capture.countdown = 68;
    update(GameState::CaptureEffect);
    EXPECT_EQ(game().gameState, GameState::CaptureEffect) << "a countdown of exactly 0 has not run out";
    update(GameState::CaptureEffect);
    EXPECT_EQ(game().capture.step, 0);
    EXPECT_EQ(game().gameState, GameState::Gameplay);

    game().capture.taken = false;
    game().capture.countdown = 0;
    update(GameState::CaptureEffect);
    EXPECT_EQ(game().capture.countdown, 0) << "nothing runs until the capture is taken";
}

TEST_F(StateUpdateTest, ThePromptPanelSlidesInToZeroAndOutToMinusEightPixels) {
    struct Case {
        int32_t mode, from, to;
    } cases[] = {{0, 2000, 640}, {0, 500, 0}, {2, 0, -1360}, {2, -32000, -32768}, {1, 777, 777}};
    for (const Case& c : cases) {
        game().prompt.slideMode = c.mode;
        game().prompt.slide = Fixed::fromRaw(c.from);
        update(GameState::ZiboPrompt);
        EXPECT_EQ(game().prompt.slide.raw(), c.to) << "mode " << c.mode << " from " << c.from;
    }
}

TEST_F(StateUpdateTest, TheKalimbaRowsWrapAfterAScreenWidth) {
    game().kalimba.scroll[0] = -320;
    game().kalimba.scroll[1] = 320;
    // The update moves each row one unit past ±320; it is drawing the screen, not the update, that
    // sets both back to 0.
    update(GameState::Kalimba);
    EXPECT_EQ(game().kalimba.scroll[0], -321);
    EXPECT_EQ(game().kalimba.scroll[1], 321);
    harness.capturing([&] { game().drawKalimbaScreen(); });
    EXPECT_EQ(game().kalimba.scroll[0], 0);
    EXPECT_EQ(game().kalimba.scroll[1], 0);
}

TEST_F(StateUpdateTest, TheCursorFrameStepsEveryThirteenFramesAndWraps) {
    game().cursorFrame = 3;
    game().cursorFrameTimer = Fixed();
    // Twelve frames (12 * 68 = 816 raw) do not step the cursor. The thirteenth (884 raw) does, and
    // from frame 3 it wraps to 0.
    for (int frame = 1; frame <= 12; ++frame) update(GameState::Gameplay);
    EXPECT_EQ(game().cursorFrame, 3);
    update(GameState::Gameplay);
    EXPECT_EQ(game().cursorFrame, 0);
    EXPECT_EQ(game().cursorFrameTimer.raw(), 0) << "the remainder is dropped";
}

TEST_F(StateUpdateTest, EmittersSpawnOnTheirPeriodAndExpireOnlyPastTheirLifetime) {
    auto emitter = [](int32_t lifetime, int32_t elapsed) {
        ParticleEmitter e;
        e.enabled = true;
        e.lifetime = Fixed::fromRaw(lifetime);
        e.elapsed = Fixed::fromRaw(elapsed);
        e.period = Fixed::fromRaw(100);
        // A timer of 50 runs out within one 68-unit frame, so every emitter spawns on the first
        // update; elapsed plus 68 is then compared with lifetime.
        e.timer = Fixed::fromRaw(50);
        e.spawn = [](ParticleEmitter&) {
            Particle p;
            p.lifetime = Fixed::fromRaw(100);
            p.velocity.y = Fixed::fromRaw(-4096);
            p.speedFloor = -1000;
            p.gravity = 4096;
            return p;
        };
        return e;
    };
    // 100 + 68 = 168 meets a lifetime of 168 and survives, but passes 167 and is removed. A
    // lifetime of 0 never expires.
    game().emitters.push_back(emitter(0, 100000));    // never expires
    game().emitters.push_back(emitter(168, 100));     // elapsed reaches its lifetime: survives
    game().emitters.push_back(emitter(167, 100));     // one past: removed
    game().particles.clear();
    update(GameState::Gameplay);
    ASSERT_EQ(game().emitters.size(), 2u);
    EXPECT_EQ(game().emitters[0].lifetime.raw(), 0);
    EXPECT_EQ(game().emitters[1].lifetime.raw(), 168);
    EXPECT_EQ(game().emitters[0].timer.raw(), 100) << "reloaded with the period";
    EXPECT_EQ(game().particles.size(), 3u) << "every emitter spawned before the expired one left";

    // A particle spawned this frame moved and aged this frame already.
    const Particle& p = game().particles[0];
    // Aged one frame (68). Its speed is the spawned -4096 less 68, one frame of gravity.
    EXPECT_EQ(p.age.raw(), 68);
    // Its fall speed (-4096 - 68) is held by the floor of -1000 only when
    // the floor is greater than its magnitude; here it is not.
    EXPECT_EQ(p.velocity.y.raw(), -4096 - 68);
    update(GameState::Gameplay);
    update(GameState::Gameplay);
    // Two more frames take the first particles to 204, past their lifetime of 100, so any particle
    // still present must be within its own lifetime.
    for (const Particle& q : game().particles) EXPECT_LE(q.age.raw(), q.lifetime.raw());
}

TEST_F(StateUpdateTest, ARequestedSongIsLoadedOnTheEleventhGameplayFrame) {
    game().music.requested = "music/korum.eds";
    game().music.requestFrames = 0;
    // With requestFrames at 0, ten Gameplay frames leave the song requested and nothing loaded;
    // the eleventh loads it and clears the request.
    for (int frame = 1; frame <= 10; ++frame) update(GameState::Gameplay);
    EXPECT_EQ(game().loadedSong.name, "");
    EXPECT_EQ(game().music.requested, "music/korum.eds");
    harness.clearLog();
    update(GameState::Gameplay);
    EXPECT_TRUE(harness.logged("new song: music/korum.eds\n"));
    EXPECT_EQ(game().loadedSong.name, "music/korum.eds");
    EXPECT_TRUE(game().music.requested.empty());
}

TEST_F(StateUpdateTest, TheLevelScriptUpdatesInTheStatesWhereTheWorldIsAlive) {
    int updates = 0;
    game().levelScript = eastl::make_unique<CountingScript>(game(), updates);
    // The script gets one frame's 68 raw in these three states and nothing in the three below.
    for (GameState state : {GameState::Gameplay, GameState::Cutscene, GameState::Kalimba}) {
        updates = 0;
        update(state);
        EXPECT_EQ(updates, 68) << int(state);
    }
    for (GameState state : {GameState::PauseMenu, GameState::CaptureEffect, GameState::ZiboPrompt}) {
        updates = 0;
        update(state);
        EXPECT_EQ(updates, 0) << int(state);
    }
    // With the script reset to null, the Gameplay update must skip the script call and run on.
    game().levelScript.reset();
    update(GameState::Gameplay);  // no script: nothing to call
}

// The particles the game steps live while their age is at most their
// lifetime and go in the step that takes them past it.
TEST_F(StateUpdateTest, AParticleLivesUntilItsAgePassesItsLifetime) {
    // Clearing the emitters and turning off the snow leaves the hand-placed particle as the only
    // one.
    game().emitters.clear();
    game().snowEmitter.enabled = false;
    Particle p;
    p.lifetime = Fixed::fromRaw(136);
    p.age = Fixed::fromRaw(68);
    game().particles = {p};
    // 68 + 68 = 136 equals the lifetime, so the particle survives; the next frame takes it to 204
    // and it is removed.
    update(GameState::Gameplay);
    ASSERT_EQ(game().particles.size(), 1u) << "an age equal to the lifetime survives";
    EXPECT_EQ(game().particles[0].age.raw(), 136);
    update(GameState::Gameplay);
    EXPECT_TRUE(game().particles.empty());
}
