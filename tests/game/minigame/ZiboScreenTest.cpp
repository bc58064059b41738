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

TEST_F(ZiboScreenTest, AFallingItemThatJumpsTheWindowInOneFrameIsStillCaught) {
    startPlaying();
    // The hero rising at full speed, the item falling: the item's top goes
    // from 2 to 5 pixels below the hero's in one frame.
    z.onGround = false;
    z.heroX = Fixed::fromInt(150);
    z.heroY = Fixed::fromInt(140);
    z.velocityY = Fixed::fromInt(zibo::kJumpSpeed);
    z.fallingRespawnTimer = Fixed();
    z.fallingX = Fixed::fromInt(152);
    z.fallingY = Fixed::fromInt(142) + Fixed::fromRaw(2048);
    frame();
    EXPECT_EQ(z.score, 10);
    EXPECT_TRUE(z.fallingCaught);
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

// Every field a game plays with, to compare two new games.
std::vector<int64_t> gameState(const ZiboScreen& z) {
    return {z.state, z.score, z.heroX.raw(), z.heroY.raw(), z.facingRight, z.walkFrame, z.stepTimer.raw(),
            z.velocityX.raw(), z.velocityY.raw(), z.moveState, z.onGround, z.fallingX.raw(), z.fallingY.raw(),
            z.bouncingX.raw(), z.bouncingY.raw(), z.bouncingVelocityY.raw(), z.fallingPopupTimer.raw(),
            z.bouncingPopupTimer.raw(), z.fallingCaught, z.bouncingCaught, z.bonusTimer.raw(),
            z.fallingRespawnTimer.raw(), z.bouncingRespawnTimer.raw(), z.deathFlash, z.deathBlinkTimer,
            z.deathBlinkCount, z.deathDelay, z.playFrames, z.readyFrames};
}

TEST_F(ZiboScreenTest, EveryNewGameStartsFromTheSameStateWhereverTheLastOneWasLeft) {
    struct Case {
        const char* leftDuring;
        int frames;
    };
    const Case cases[] = {{"ready", 30}, {"play", 71 + 40}, {"dying", 71 + 200}, {"a catch", 71 + 62}};
    randomState = kRandomSeed;
    ZiboScreen fresh;
    fresh.reset();
    const std::vector<int64_t> expected = gameState(fresh);
    for (const Case& c : cases) {
        z.prepareForVisit();
        frame({Pad::Cross});
        for (int i = 0; i < c.frames; ++i) frame({}, {Pad::Right});
        if (std::string(c.leftDuring) == "a catch") {
            z.bonusTimer = Fixed::fromInt(1);
            z.fallingPopupTimer = Fixed::fromInt(1);
            z.bouncingPopupTimer = Fixed::fromInt(1);
        }
        // Leaving and coming back: the console's hand-over, then a new game.
        z.prepareForVisit();
        randomState = kRandomSeed;
        z.reset();
        EXPECT_EQ(gameState(z), expected) << "after leaving during " << c.leftDuring;
    }
}

}  // namespace
