// The mini-game's rules frame by frame, from the game's fixed random seed and
// a pad script: the title with its hidden sequence, the ready count, play
// with catches, the bonus and a miss, the death blinks and the game-over
// screen, and every new game starting from the same state.
#include <RecordingAudioManager.h>

#include <game/minigame/ZiboField.h>
#include <game/minigame/ZiboInput.h>
#include <game/screens/ZiboScreen.h>

#include <engine/core/Random.h>
#include <pc/Audio/SoundRegistry.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

using Pad = PadManager;

uint16_t buttons(std::initializer_list<Pad::Button> list) {
    uint16_t bits = 0;
    for (Pad::Button b : list) bits |= padBit(b);
    return bits;
}

class ZiboScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        randomState = kRandomSeed;
        ZiboSounds& s = z.sounds;
        for (auto [slot, name] : {std::pair{&s.title, "title"}, {&s.game_over, "game_over"}, {&s.gameplay, "gameplay"},
                                  {&s.death, "death"}, {&s.step1, "step1"}, {&s.step2, "step2"}, {&s.get, "get"},
                                  {&s.jump, "jump"}, {&s.bonus, "bonus"}, {&s.button, "button"}})
            *slot = registerSound(name);
        z.prepareForVisit();
    }

    // One frame with these buttons pressed this frame and these held.
    void frame(std::initializer_list<Pad::Button> pressed = {}, std::initializer_list<Pad::Button> held = {}) {
        ZiboInput in;
        in.pressed = buttons(pressed);
        in.held = buttons(held) | in.pressed;
        z.advance(in, Fixed::fromRaw(68));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until the state changes, at most `limit`; the count, the
    // changing frame included.
    int framesUntilStateChanges(int limit) {
        const int32_t from = z.state;
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (z.state != from) return i;
        }
        return -1;
    }
    void startPlaying() {
        frame({Pad::Cross});
        ASSERT_EQ(z.state, ZiboReady);
        ASSERT_EQ(framesUntilStateChanges(100), 71);
        ASSERT_EQ(z.state, ZiboPlaying);
    }
    size_t played(const std::string& name) const { return audio.timesPlayed(name); }

    RecordingAudioManager audio;
    ZiboScreen z;
};

TEST_F(ZiboScreenTest, TheTitlePlaysItsMusicOnceAndCrossOrStartBeginsTheReadyCount) {
    for (Pad::Button start : {Pad::Cross, Pad::Start}) {
        z.prepareForVisit();
        audio.played.clear();
        frame();
        frame();
        EXPECT_EQ(played("title"), 1u);
        EXPECT_NE(z.titleVoice, -1);
        frame({start});
        EXPECT_EQ(z.state, ZiboReady);
        EXPECT_EQ(z.titleVoice, -1) << "the title music stops with the new game";
        EXPECT_EQ(z.score, 0);
    }
}

TEST_F(ZiboScreenTest, TheHiddenSequenceTurnsHiddenModeOnAndAWrongButtonStartsItOver) {
    const auto& seq = zibo::kHiddenSequence;
    for (int i = 0; i < 3; ++i) frame({seq[i]});
    EXPECT_EQ(z.hiddenIndex, 3);
    frame({Pad::Right});
    EXPECT_EQ(z.hiddenIndex, 0) << "a wrong button starts the sequence over";
    for (int i = 0; i < 7; ++i) frame({seq[i]});
    EXPECT_FALSE(z.hiddenMode);
    frame({seq[7]});
    EXPECT_TRUE(z.hiddenMode);
    EXPECT_EQ(z.hiddenIndex, 0);
    EXPECT_EQ(played("death"), 1u);
    EXPECT_EQ(z.state, ZiboTitle) << "the sequence does not start a game";
}

TEST_F(ZiboScreenTest, CrossStartsAGameWhateverTheSequenceState) {
    frame({zibo::kHiddenSequence[0]});
    frame({zibo::kHiddenSequence[1]});
    frame({Pad::Cross});
    EXPECT_EQ(z.state, ZiboReady);
    EXPECT_FALSE(z.hiddenMode);
}

TEST_F(ZiboScreenTest, PlayStartsOnTheSeventyFirstFrameOfTheReadyCount) { startPlaying(); }

TEST_F(ZiboScreenTest, ButtonsClickOnceAFrameHoweverManyGoDown) {
    frame({Pad::Circle, Pad::Square});
    EXPECT_EQ(played("button"), 1u) << "one click however many buttons";
    frame({Pad::Left});
    EXPECT_EQ(played("button"), 2u);
    frame();
    EXPECT_EQ(played("button"), 2u);
}

// A whole game from the fixed seed, played by a pad script that walks under
// the falling fruit and jumps as it comes: three catches, then hands off the
// pad until the fourth fruit lands.
TEST_F(ZiboScreenTest, AScriptedGameFromTheFixedSeed) {
    frame({zibo::kHiddenSequence[0]});
    frame({Pad::Cross});
    for (int i = 0; i < 71; ++i) frame();
    ASSERT_EQ(z.state, ZiboPlaying);
    int frames = 0;
    while (z.state == ZiboPlaying && frames < 3000) {
        ++frames;
        if (z.score >= 30) {
            frame();
            continue;
        }
        const int32_t target = zibo::toPixels(z.fallingX) - 4, hero = zibo::toPixels(z.heroX);
        const Pad::Button toward = target < hero ? Pad::Left : Pad::Right;
        const bool under = target - hero >= -1 && target - hero <= 1;
        const bool jump = z.onGround && under && z.fallingY >= Fixed::fromInt(125);
        if (jump)
            frame({Pad::Cross});
        else if (under)
            frame();
        else
            frame({}, {toward});
    }
    EXPECT_EQ(z.state, ZiboDying);
    EXPECT_EQ(z.score, 30);
    EXPECT_EQ(z.highScore, 30);
    EXPECT_EQ(played("get"), 3u);
    EXPECT_EQ(played("jump"), 3u);
    EXPECT_EQ(played("death"), 1u);
    while (z.state != ZiboTitle && frames < 4000) {
        frame();
        ++frames;
    }
    EXPECT_EQ(z.state, ZiboTitle);
    EXPECT_EQ(played("game_over"), 1u);
}

TEST_F(ZiboScreenTest, ACatchScoresTenAndBothItemsInOneJumpGiveExactlyAThousand) {
    startPlaying();
    // In the air with the falling item in the catch window.
    auto airborneUnder = [&](Fixed itemX, Fixed itemY) {
        z.onGround = false;
        z.heroX = Fixed::fromInt(150);
        z.heroY = Fixed::fromInt(135);
        z.velocityY = Fixed();
        z.fallingRespawnTimer = Fixed();
        z.fallingX = itemX;
        z.fallingY = itemY;
    };
    airborneUnder(Fixed::fromInt(152), Fixed::fromInt(138));
    frame();
    EXPECT_EQ(z.score, 10);
    EXPECT_TRUE(z.fallingCaught);
    EXPECT_EQ(z.fallingY, zibo::kFallingStartY) << "the caught item starts again at the top";
    EXPECT_EQ(played("get"), 1u);

    z.score = 500;
    z.fallingCaught = false;
    z.bouncingCaught = true;
    airborneUnder(Fixed::fromInt(152), Fixed::fromInt(138));
    frame();
    EXPECT_EQ(z.score, 1500) << "the bonus replaces the ten points";
    EXPECT_EQ(played("bonus"), 1u);
    EXPECT_GT(z.bonusTimer.raw(), 0);
}

// Jump timings against each item's track, in frames from the item's
// appearance (the falling item showing at the top, the bouncing one starting
// its hops at the left) to the Cross that takes off, the hero standing where
// the item comes down. A catch is the box on this frame's whole pixels, never
// what went on between two frames. The take-off lifts the hero two pixels
// while an item drops one: an item 2 pixels below the hero's top as she
// stands is 5 below as she leaves the ground, past the 2-pixel window without
// stopping in it, and goes on: the falling one to the ground, the bouncing
// one down into her hands as she comes down.
TEST_F(ZiboScreenTest, AJumpCatchesWhatThisFramesPixelsShowInTheWindow) {
    enum Item { Falling, Bouncing };
    struct Case {
        const char* what;
        Item item;
        int crossOn;
        int caughtOn;  // -1: never, the falling item lands
    } const cases[] = {
        {"falling: meets her in the air", Falling, 71, 95},
        {"falling: in the window as she takes off", Falling, 105, 105},
        {"falling: through the window as she takes off", Falling, 107, -1},
        {"bouncing: in the window as she takes off", Bouncing, 40, 40},
        {"bouncing: through the window as she takes off", Bouncing, 41, 71},
        {"bouncing: a frame later", Bouncing, 42, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        z.prepareForVisit();
        startPlaying();
        z.heroX = Fixed::fromInt(70);
        if (c.item == Falling) {
            z.fallingX = Fixed::fromInt(72);
            z.fallingRespawnTimer = Fixed::fromRaw(1);
            z.bouncingRespawnTimer = Fixed::fromInt(20);
        } else {
            z.fallingX = Fixed::fromInt(200);
            z.fallingRespawnTimer = z.fallingRespawnDelay;
            z.bouncingRespawnTimer = Fixed::fromRaw(1);
        }
        frame();  // the item appears
        int caughtOn = -1;
        for (int f = 1; f <= c.crossOn + 45 && z.state == ZiboPlaying && caughtOn < 0; ++f) {
            if (f == c.crossOn) {
                ASSERT_TRUE(z.onGround);
                frame({Pad::Cross});
            } else {
                frame();
            }
            if (z.score != 0) caughtOn = f;
        }
        EXPECT_EQ(caughtOn, c.caughtOn);
        if (caughtOn >= 0) {
            EXPECT_EQ(z.score, c.item == Falling ? 10 : 300) << "the other item was caught";
        } else {
            EXPECT_EQ(z.state, ZiboDying) << "the falling item lands";
        }
    }
}

TEST_F(ZiboScreenTest, StandingOnTheGroundNeverCatchesAndClearsTheCaughtFlags) {
    startPlaying();
    z.fallingCaught = true;
    z.bouncingCaught = true;
    z.heroX = Fixed::fromInt(150);
    z.fallingRespawnTimer = Fixed();
    z.fallingX = Fixed::fromInt(152);
    z.fallingY = Fixed::fromInt(148) - Fixed::fromRaw(4080);
    frame();
    EXPECT_EQ(z.score, 0);
    EXPECT_FALSE(z.fallingCaught);
    EXPECT_FALSE(z.bouncingCaught);
}

TEST_F(ZiboScreenTest, TheScoreStopsAt99999) {
    startPlaying();
    z.score = 99995;
    z.onGround = false;
    z.heroX = Fixed::fromInt(150);
    z.heroY = Fixed::fromInt(135);
    z.fallingRespawnTimer = Fixed();
    z.fallingX = Fixed::fromInt(152);
    z.fallingY = Fixed::fromInt(138);
    frame();
    EXPECT_EQ(z.score, 99999);
}

TEST_F(ZiboScreenTest, AMissDiesBlinksSixTimesThenGameOverThenBackToTheTitle) {
    startPlaying();
    z.score = 120;
    z.heroX = Fixed::fromInt(68);
    // Nobody under the item: it drops to the ground.
    const int fall = framesUntilStateChanges(400);
    ASSERT_GT(fall, 0);
    EXPECT_EQ(z.state, ZiboDying);
    EXPECT_EQ(z.fallingY, zibo::kFallingMissY);
    EXPECT_EQ(z.gameplayVoice, -1);
    EXPECT_EQ(played("death"), 1u);
    EXPECT_EQ(z.highScore, 120);
    EXPECT_EQ(z.deathBlinkCount, 1) << "the first blink comes at once";

    int dying = 1;
    while (z.state == ZiboDying && dying < 400) {
        frame();
        ++dying;
    }
    EXPECT_EQ(z.state, ZiboGameOver);
    // Six blinks 8 frames apart, then 100 frames of waiting.
    EXPECT_EQ(dying, 41 + 99);
    EXPECT_EQ(played("game_over"), 1u);
    EXPECT_EQ(z.gameOverTimer, 449) << "the game-over step runs in the frame it begins";

    EXPECT_EQ(framesUntilStateChanges(600), 449);
    EXPECT_EQ(z.state, ZiboTitle);
    EXPECT_EQ(z.gameOverVoice, -1);
}

TEST_F(ZiboScreenTest, NoHighScoreInHiddenMode) {
    for (Pad::Button b : zibo::kHiddenSequence) frame({b});
    ASSERT_TRUE(z.hiddenMode);
    startPlaying();
    z.score = 990;
    ASSERT_GT(framesUntilStateChanges(400), 0);
    EXPECT_EQ(z.state, ZiboDying);
    EXPECT_EQ(z.highScore, 0);
}

// A screen with every field away from its construction value and from what
// a new game sets, as a game left at any point might leave it.
ZiboScreen scribbled() {
    ZiboScreen z;
    z.state = ZiboDying;
    z.score = 4321;
    z.highScore = 5000;
    z.heroX = Fixed::fromRaw(501234);
    z.heroY = Fixed::fromRaw(560001);
    z.facingRight = true;
    z.walkFrame = 3;
    z.stepPeriod = Fixed::fromRaw(700);
    z.stepTimer = Fixed::fromRaw(123);
    z.walkSpeed = Fixed::fromRaw(200000);
    z.velocityX = Fixed::fromRaw(-245760);
    z.velocityY = Fixed::fromRaw(99999);
    z.moveState = 2;
    z.onGround = false;
    z.texture.tpage = 0x1234;
    z.fallingX = Fixed::fromRaw(700000);
    z.fallingY = Fixed::fromRaw(600000);
    z.bouncingX = Fixed::fromRaw(400000);
    z.bouncingY = Fixed::fromRaw(590000);
    z.bouncingVelocityY = Fixed::fromRaw(-100000);
    z.fallingPopupX = 77;
    z.fallingPopupY = 88;
    z.fallingPopupTimer = Fixed::fromRaw(1111);
    z.popupDuration = Fixed::fromRaw(5000);
    z.bouncingPopupX = 99;
    z.bouncingPopupY = 111;
    z.bouncingPopupTimer = Fixed::fromRaw(2222);
    z.fallingCaught = true;
    z.bouncingCaught = true;
    z.bonusTimer = Fixed::fromRaw(3333);
    z.fallingRespawnTimer = Fixed::fromRaw(-55);
    z.fallingRespawnDelay = Fixed::fromRaw(6000);
    z.bouncingRespawnTimer = Fixed::fromRaw(-66);
    z.deathFlash = false;
    z.deathBlinkTimer = 4;
    z.deathBlinkCount = 6;
    z.deathDelay = 37;
    z.gameOverTimer = 12;
    z.gameOverDuration = 300;
    z.playFrames = 777;
    z.readyFrames = 33;
    z.hiddenMode = true;
    for (int32_t& b : z.hiddenSequence) b = 15;
    z.hiddenIndex = 5;
    z.sounds.title = 41;
    z.titleVoice = 7;
    z.gameOverVoice = 8;
    z.gameplayVoice = 9;
    z.frameCounter = 345;
    z.logoShown = true;
    return z;
}

// A new game sets the hero, the items, the score and the play count, and
// nothing else: the ready count, the walk step, the popups, the bonus and
// the death sequence go on from where the last game left them. The
// console's hand-over does the same but for the title music, and starts
// the title screen afresh.
TEST_F(ZiboScreenTest, ANewGameSetsItsOwnFieldsAndLeavesTheRest) {
    using Get = int64_t (*)(const ZiboScreen&);
    constexpr std::optional<int64_t> kept;
    const auto px = [](int32_t p) { return std::optional<int64_t>(int64_t(p) * 4096); };
    // The bouncing item's wait, drawn in hidden mode from the generator's
    // next state: r x 9 + 4096 with r its top twelve bits.
    randomState = kRandomSeed;
    const uint32_t next = (kRandomSeed * 1103515245u + 12345u) & 0x7fffffffu;
    const int64_t wait = int64_t(next >> 19) * 9 + 4096;
    struct Field {
        const char* name;
        Get get;
        std::optional<int64_t> afterReset, afterVisit;
    } const fields[] = {
        {"state", [](const ZiboScreen& z) -> int64_t { return z.state; }, ZiboReady, ZiboTitle},
        {"score", [](const ZiboScreen& z) -> int64_t { return z.score; }, 0, 0},
        {"highScore", [](const ZiboScreen& z) -> int64_t { return z.highScore; }, kept, kept},
        {"heroX", [](const ZiboScreen& z) -> int64_t { return z.heroX.raw(); }, px(155), px(155)},
        {"heroY", [](const ZiboScreen& z) -> int64_t { return z.heroY.raw(); }, px(145), px(145)},
        {"facingRight", [](const ZiboScreen& z) -> int64_t { return z.facingRight; }, 0, 0},
        {"walkFrame", [](const ZiboScreen& z) -> int64_t { return z.walkFrame; }, 0, 0},
        {"stepPeriod", [](const ZiboScreen& z) -> int64_t { return z.stepPeriod.raw(); }, kept, kept},
        {"stepTimer", [](const ZiboScreen& z) -> int64_t { return z.stepTimer.raw(); }, kept, kept},
        {"walkSpeed", [](const ZiboScreen& z) -> int64_t { return z.walkSpeed.raw(); }, kept, kept},
        {"velocityX", [](const ZiboScreen& z) -> int64_t { return z.velocityX.raw(); }, 0, 0},
        {"velocityY", [](const ZiboScreen& z) -> int64_t { return z.velocityY.raw(); }, 0, 0},
        {"moveState", [](const ZiboScreen& z) -> int64_t { return z.moveState; }, 0, 0},
        {"onGround", [](const ZiboScreen& z) -> int64_t { return z.onGround; }, 1, 1},
        {"texture", [](const ZiboScreen& z) -> int64_t { return z.texture.tpage; }, kept, kept},
        {"fallingX", [](const ZiboScreen& z) -> int64_t { return z.fallingX.raw(); }, px(158), px(158)},
        {"fallingY", [](const ZiboScreen& z) -> int64_t { return z.fallingY.raw(); }, px(39), px(39)},
        {"bouncingX", [](const ZiboScreen& z) -> int64_t { return z.bouncingX.raw(); }, px(253), px(253)},
        {"bouncingY", [](const ZiboScreen& z) -> int64_t { return z.bouncingY.raw(); }, px(155), px(155)},
        {"bouncingVelocityY", [](const ZiboScreen& z) -> int64_t { return z.bouncingVelocityY.raw(); }, kept, kept},
        {"fallingPopupX", [](const ZiboScreen& z) -> int64_t { return z.fallingPopupX; }, kept, kept},
        {"fallingPopupY", [](const ZiboScreen& z) -> int64_t { return z.fallingPopupY; }, kept, kept},
        {"fallingPopupTimer", [](const ZiboScreen& z) -> int64_t { return z.fallingPopupTimer.raw(); }, kept, kept},
        {"popupDuration", [](const ZiboScreen& z) -> int64_t { return z.popupDuration.raw(); }, kept, kept},
        {"bouncingPopupX", [](const ZiboScreen& z) -> int64_t { return z.bouncingPopupX; }, kept, kept},
        {"bouncingPopupY", [](const ZiboScreen& z) -> int64_t { return z.bouncingPopupY; }, kept, kept},
        {"bouncingPopupTimer", [](const ZiboScreen& z) -> int64_t { return z.bouncingPopupTimer.raw(); }, kept, kept},
        {"fallingCaught", [](const ZiboScreen& z) -> int64_t { return z.fallingCaught; }, 0, 0},
        {"bouncingCaught", [](const ZiboScreen& z) -> int64_t { return z.bouncingCaught; }, 0, 0},
        {"bonusTimer", [](const ZiboScreen& z) -> int64_t { return z.bonusTimer.raw(); }, kept, kept},
        // The scribbled delay of 6000, not the usual second.
        {"fallingRespawnTimer", [](const ZiboScreen& z) -> int64_t { return z.fallingRespawnTimer.raw(); }, 6000, 6000},
        {"fallingRespawnDelay", [](const ZiboScreen& z) -> int64_t { return z.fallingRespawnDelay.raw(); }, kept, kept},
        {"bouncingRespawnTimer", [](const ZiboScreen& z) -> int64_t { return z.bouncingRespawnTimer.raw(); }, wait,
         wait},
        {"deathFlash", [](const ZiboScreen& z) -> int64_t { return z.deathFlash; }, kept, kept},
        {"deathBlinkTimer", [](const ZiboScreen& z) -> int64_t { return z.deathBlinkTimer; }, kept, kept},
        {"deathBlinkCount", [](const ZiboScreen& z) -> int64_t { return z.deathBlinkCount; }, kept, kept},
        {"deathDelay", [](const ZiboScreen& z) -> int64_t { return z.deathDelay; }, kept, kept},
        {"gameOverTimer", [](const ZiboScreen& z) -> int64_t { return z.gameOverTimer; }, kept, kept},
        {"gameOverDuration", [](const ZiboScreen& z) -> int64_t { return z.gameOverDuration; }, kept, kept},
        {"playFrames", [](const ZiboScreen& z) -> int64_t { return z.playFrames; }, 0, 0},
        {"readyFrames", [](const ZiboScreen& z) -> int64_t { return z.readyFrames; }, kept, kept},
        {"hiddenMode", [](const ZiboScreen& z) -> int64_t { return z.hiddenMode; }, kept, kept},
        {"hiddenIndex", [](const ZiboScreen& z) -> int64_t { return z.hiddenIndex; }, kept, kept},
        {"sounds", [](const ZiboScreen& z) -> int64_t { return z.sounds.title; }, kept, kept},
        {"titleVoice", [](const ZiboScreen& z) -> int64_t { return z.titleVoice; }, -1, kept},
        {"gameOverVoice", [](const ZiboScreen& z) -> int64_t { return z.gameOverVoice; }, kept, kept},
        {"gameplayVoice", [](const ZiboScreen& z) -> int64_t { return z.gameplayVoice; }, kept, kept},
        {"frameCounter", [](const ZiboScreen& z) -> int64_t { return z.frameCounter; }, kept, 0},
        {"logoShown", [](const ZiboScreen& z) -> int64_t { return z.logoShown; }, kept, 0},
    };
    const ZiboScreen before = scribbled();
    for (const bool visit : {false, true}) {
        ZiboScreen after = before;
        randomState = kRandomSeed;
        if (visit)
            after.prepareForVisit();
        else
            after.reset();
        EXPECT_EQ(randomState, next) << "one step of the generator";
        for (int i = 0; i < 8; ++i) EXPECT_EQ(after.hiddenSequence[i], zibo::kHiddenSequence[i]) << "button " << i;
        for (const Field& f : fields) {
            const std::optional<int64_t> set = visit ? f.afterVisit : f.afterReset;
            EXPECT_EQ(f.get(after), set ? *set : f.get(before)) << (visit ? "visit: " : "reset: ") << f.name;
        }
    }
}

}  // namespace
