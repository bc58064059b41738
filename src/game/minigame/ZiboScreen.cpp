// The mini-game's phases from frame to frame: the click of every button, the
// title screen with its hidden sequence, the ready count, the death blinks
// and the game-over screen, and the new game they all start from. Play
// itself is in ZiboPlay.cpp.
#include <game/screens/ZiboScreen.h>

#include "ZiboField.h"
#include "ZiboInput.h"

#include <game/Game.h>

#include <pc/Audio/SoundEffectVoices.h>

namespace {

// Press clicks are louder than release clicks, and direction clicks are quieter than button
// clicks; releases also pass kReleaseClickPitch where presses pass 0.
constexpr uint16_t kDirectionClickVolume = 767;
constexpr uint16_t kButtonClickVolume = 1279;
constexpr uint16_t kReleaseClickPitch = 2867;
constexpr uint16_t kDirectionReleaseVolume = 511;
constexpr uint16_t kButtonReleaseVolume = 767;

}  // namespace

// Positions, motion, flags, score and the hidden sequence go back to their starts. The falling
// item waits fallingRespawnDelay, and the bouncing one waits parked at its rest point.
void ZiboScreen::newGame() {
    using namespace zibo;
    fallingX = kFallingStartX;
    fallingY = kFallingStartY;
    fallingRespawnTimer = fallingRespawnDelay;
    bouncingX = kBouncingRestX;
    bouncingY = kBouncingGroundY;
    bouncingRespawnTimer = nextBouncingWait(hiddenMode);
    for (int i = 0; i < 8; ++i) hiddenSequence[i] = kHiddenSequence[i];
    heroX = kHeroStartX;
    heroY = kGroundY;
    moveState = 0;
    walkFrame = 0;
    facingRight = false;
    velocityX = Fixed();
    velocityY = Fixed();
    onGround = true;
    fallingCaught = false;
    bouncingCaught = false;
    score = 0;
    playFrames = 0;
    // Everything else carries over from the last game: a game left during
    // its ready count goes on counting where it stopped, and one left while
    // dying takes its blinks and delay into the next death.
}

// Leaves the title for the ready count and stops the title music before setting up the new game.
void ZiboScreen::reset() {
    state = ZiboReady;
    stopVoice(titleVoice);
    titleVoice = -1;
    newGame();
}

// With frameCounter at 0, the logo fades in again and drawPicture draws the whole frame for its
// first 10 frames.
void ZiboScreen::prepareForVisit() {
    newGame();
    state = ZiboTitle;
    frameCounter = 0;
    logoShown = false;
}

void ZiboScreen::stopMusic() {
    for (int32_t* voice : musicVoices()) {
        if (*voice == -1) continue;
        stopVoice(*voice);
        *voice = -1;
    }
}

// The frame is advanced before Select is checked, so the frame that leaves still plays.
void ZiboScreen::update(Game& game, Fixed dt) {
    const ZiboInput input = ZiboInput::read();
    advance(input, dt);
    if (input.wasPressed(PadManager::Select)) {
        game.gameState = GameState::Gameplay;
        game.playZiboEndCutscene();
    }
}

void ZiboScreen::advance(const ZiboInput& input, Fixed dt) {
    // Counts in every state; it drives the logo fade and the buffer reset in drawPicture.
    ++frameCounter;
    if (frameCounter > zibo::kLogoFrame) logoShown = true;
    playClicks(input);
    switch (state) {
    case ZiboTitle:
        updateTitle(input);
        break;
    case ZiboReady:
        updateReady();
        break;
    case ZiboPlaying:
        play(input, dt);
        // A death during play gets its first dying step on the same frame.
        if (state == ZiboDying) updateDying();
        break;
    case ZiboDying:
        updateDying();
        break;
    case ZiboGameOver:
        updateGameOver();
        break;
    default:
        break;
    }
}

// Plays at most one press click and one release click per frame, however many buttons changed.
void ZiboScreen::playClicks(const ZiboInput& input) {
    if (ZiboInput::first(input.pressed) >= 0)
        playWithReverb(sounds.button, 0,
                       (input.pressed & ZiboInput::kDirections) ? kDirectionClickVolume : kButtonClickVolume);
    if (ZiboInput::first(input.released) >= 0)
        playWithReverb(sounds.button, kReleaseClickPitch,
                       (input.released & ZiboInput::kDirections) ? kDirectionReleaseVolume : kButtonReleaseVolume);
}

void ZiboScreen::updateTitle(const ZiboInput& input) {
    if (titleVoice == -1) titleVoice = playWithReverb(sounds.title);
    // reset() changes the state to ZiboReady, but the hidden-sequence check below still runs on
    // this frame's presses.
    if (input.wasPressed(PadManager::Cross) || input.wasPressed(PadManager::Start)) reset();
    if (hiddenMode || input.pressed == 0) return;
    // & 7 keeps the index within the eight entries. A wrong press goes back to the start without
    // counting as a first entry, and the eighth right press turns on hidden mode.
    const auto expected = PadManager::Button(hiddenSequence[hiddenIndex & 7]);
    if (!input.wasPressed(expected)) {
        hiddenIndex = 0;
    } else if (hiddenIndex == 7) {
        hiddenMode = true;
        hiddenIndex = 0;
        playWithReverb(sounds.death);
    } else {
        ++hiddenIndex;
    }
}

void ZiboScreen::updateReady() {
    // Play starts on the frame after readyFrames passes kReadyFrames, and the counter is then
    // cleared for the next game.
    if (++readyFrames > zibo::kReadyFrames) {
        readyFrames = 0;
        state = ZiboPlaying;
    }
}

void ZiboScreen::updateDying() {
    // Starting from kDeathBlinkFrames, the flash toggles every kDeathBlinkFrames + 1 frames. After
    // more than kDeathBlinks toggles it stays lit and deathDelay counts down; then the counters
    // are restored and game over begins, with its first frame run at once.
    if (--deathBlinkTimer < 0) {
        deathBlinkTimer = zibo::kDeathBlinkFrames;
        deathFlash = !deathFlash;
        ++deathBlinkCount;
    }
    if (deathBlinkCount <= zibo::kDeathBlinks) return;
    deathFlash = true;
    deathBlinkTimer = zibo::kDeathBlinkFrames;
    if (--deathDelay > 0) return;
    state = ZiboGameOver;
    gameOverTimer = gameOverDuration;
    deathBlinkCount = 0;
    deathDelay = zibo::kDeathDelay;
    updateGameOver();
}

void ZiboScreen::updateGameOver() {
    if (gameOverVoice == -1) gameOverVoice = playWithReverb(sounds.game_over);
    // Game over ends on the frame gameOverTimer reaches 0, and hidden mode ends with it.
    if (--gameOverTimer > 0) return;
    state = ZiboTitle;
    hiddenMode = false;
    hiddenIndex = 0;
    stopVoice(gameOverVoice);
    gameOverVoice = -1;
}
