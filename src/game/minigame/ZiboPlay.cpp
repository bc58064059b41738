// One frame of play: the hero walks, jumps and lands, the falling item
// drops, the bouncing item hops across, catches score, and a falling item
// that reaches the ground ends the game.
#include <game/screens/ZiboScreen.h>

#include "ZiboCatch.h"
#include "ZiboField.h"
#include "ZiboInput.h"

#include <pc/Audio/SoundEffectVoices.h>

#include <EASTL/algorithm.h>

namespace {

using namespace zibo;

// A speed in px/s over one frame: v x dt, divided toward zero.
Fixed moved(Fixed speed, Fixed dt) { return Fixed::fromRaw(int32_t(int64_t(speed.raw()) * dt.raw() / 4096)); }
// A constant speed or acceleration in whole px/s over one frame.
Fixed perFrame(int32_t pixelsPerSecond, Fixed dt) { return Fixed::fromRaw(pixelsPerSecond * dt.raw()); }

// A timer at zero or below is set to zero rather than counted further down. A positive one drops
// by dt and can end just below zero, which the next call clears.
void countDown(Fixed& timer, Fixed dt) { timer = timer.raw() > 0 ? timer - dt : Fixed(); }

PixelPoint pixels(Fixed x, Fixed y) { return {toPixels(x), toPixels(y)}; }

}  // namespace

// The order matters: jump and gravity, move and clamp, landing, item motion, walk animation, popup
// timers, catches, score cap, then the miss check. This way catches see this frame's positions,
// and a catch can save the item before the miss is tested.
void ZiboScreen::play(const ZiboInput& input, Fixed dt) {
    // -1 marks no gameplay voice. The death branch stops the voice and sets -1 again, so the next
    // game restarts the music here.
    if (gameplayVoice == -1) gameplayVoice = playWithReverb(sounds.gameplay);
    // Taken before the jump and the landing check, so the landing step sound plays only when the
    // frame began in the air.
    const bool wasInAir = !onGround;

    // A raw 4.12 factor: +4096 for Right alone, -4096 for Left alone, and 0 for both or neither.
    const int32_t d = 4096 * (int32_t(input.isHeld(PadManager::Right)) - int32_t(input.isHeld(PadManager::Left)));

    if (input.wasPressed(PadManager::Cross) && onGround) {
        onGround = false;
        // Walk frame 3 selects the jumping picture. moveState 2 is not 1, so walk() restarts the
        // step cycle on landing.
        walkFrame = 3;
        stepTimer = Fixed();
        velocityY = Fixed::fromInt(kJumpSpeed);
        moveState = 2;
        playWithReverb(sounds.jump);
    }
    // Gravity is added before moving, so it also acts on the jump frame.
    if (!onGround) velocityY += perFrame(kHeroGravity, dt);
    // walkSpeed times d/4096, computed in 64 bits: the result is walkSpeed, its negation, or zero.
    velocityX = Fixed::fromRaw(int32_t(int64_t(walkSpeed.raw()) * d / 4096));
    heroX += moved(velocityX, dt);
    heroY += moved(velocityY, dt);
    heroX = eastl::clamp(heroX, kHeroMinX, kHeroMaxX);

    // Also true on every frame while standing, which keeps velocityY at zero; wasInAir is false
    // then, so no sound plays.
    if (heroY >= kGroundY) {
        heroY = kGroundY;
        velocityY = Fixed();
        onGround = true;
        if (wasInAir) playWithReverb(sounds.step1);
    }
    // The caught flags last only for one jump: a bonus needs both items caught between leaving the
    // ground and landing.
    if (onGround) {
        fallingCaught = false;
        bouncingCaught = false;
    }

    // While waiting, the item does not fall. Once the timer is at or below kFallingShownAt, the
    // item is held at kFallingShownY, and it falls from there after the timer runs out.
    if (fallingRespawnTimer.raw() > 0) {
        fallingRespawnTimer -= dt;
        if (fallingRespawnTimer <= kFallingShownAt) fallingY = kFallingShownY;
    } else {
        fallingY += perFrame(kFallingSpeed, dt);
    }

    if (bouncingRespawnTimer.raw() > 0) {
        bouncingRespawnTimer -= dt;
        if (bouncingRespawnTimer.raw() <= 0) {
            bouncingX = kBouncingStartX;
            bouncingY = kBouncingGroundY;
            bouncingVelocityY = Fixed();
        }
    } else {
        bouncingX += perFrame(kBouncingSpeedX, dt);
        // At or past the ground line the item is snapped back and relaunched with kBounceSpeed.
        // Its position then moves by that velocity, and gravity is added after the move, unlike
        // the hero's.
        if (bouncingY >= kBouncingGroundY) {
            bouncingY = kBouncingGroundY;
            bouncingVelocityY = Fixed::fromInt(kBounceSpeed);
        }
        bouncingY += moved(bouncingVelocityY, dt);
        bouncingVelocityY += perFrame(kBouncingGravity, dt);
        // Past kBouncingRestX the item is parked at its rest point and waits again.
        if (bouncingX > kBouncingRestX) {
            bouncingX = kBouncingRestX;
            bouncingY = kBouncingGroundY;
            bouncingRespawnTimer = nextBouncingWait(hiddenMode);
        }
    }

    // Called after landing so that walk() sees this frame's onGround.
    walk(d, dt);

    // These count down before the catches, so a popup set below still holds the full popupDuration
    // when it is drawn.
    countDown(fallingPopupTimer, dt);
    countDown(bouncingPopupTimer, dt);
    countDown(bonusTimer, dt);

    if (!onGround) {
        const PixelPoint hero = pixels(heroX, heroY);
        if (catches(hero, pixels(fallingX, fallingY))) {
            fallingPopupX = hero.x + 14;
            fallingPopupY = hero.y;
            fallingCaught = true;
            fallingPopupTimer = popupDuration;
            fallingRespawnTimer = fallingRespawnDelay;
            fallingY = kFallingStartY;
            fallingX = nextFallingX();
            // When both items are caught in the same frame, the falling one scores normally and
            // the bouncing one, tested next, gets the bonus.
            if (bouncingCaught) {
                score += kBonusPoints;
                bonusTimer = popupDuration;
                playWithReverb(sounds.bonus);
            } else {
                score += kFallingPoints;
                playWithReverb(sounds.get);
            }
        }
        if (catches(hero, pixels(bouncingX, bouncingY))) {
            bouncingPopupX = hero.x + 14;
            bouncingPopupY = hero.y;
            bouncingCaught = true;
            bouncingPopupTimer = popupDuration;
            bouncingX = kBouncingRestX;
            bouncingY = kBouncingGroundY;
            bouncingRespawnTimer = nextBouncingWait(hiddenMode);
            if (fallingCaught) {
                score += kBonusPoints;
                bonusTimer = popupDuration;
                playWithReverb(sounds.bonus);
            } else {
                score += kBouncingPoints;
                playWithReverb(sounds.get);
            }
        }
    }
    score = eastl::min(score, kScoreMax);

    // Tested after the catches, so a catch on this frame has already put the item back at
    // kFallingStartY. advance() then runs the first dying step in this same frame.
    if (fallingY >= kFallingMissY) {
        fallingY = kFallingMissY;
        state = ZiboDying;
        stopVoice(gameplayVoice);
        gameplayVoice = -1;
        playWithReverb(sounds.death);
        // Scores made in hidden mode never become the high score.
        if (score > highScore && !hiddenMode) highScore = score;
    }
    ++playFrames;
}

// On the ground, a held direction sets the facing and starts or continues the step cycle, and no
// direction puts the hero on the standing frame. In the air only a running step timer advances,
// and after a jump walkFrame 3 stops even that.
void ZiboScreen::walk(int32_t d, Fixed dt) {
    if (d != 0 && onGround) {
        facingRight = d > 0;
        if (moveState != 1) {
            walkFrame = 1;
            moveState = 1;
            // stepPeriod - dt counts this frame as part of the first step; if dt exceeds
            // stepPeriod, frame 2 comes at once.
            stepTimer = stepPeriod - dt;
            if (stepTimer.raw() < 0) nextStep();
            return;
        }
    } else if (d == 0 && onGround) {
        moveState = 0;
        walkFrame = 0;
        stepTimer = Fixed();
        return;
    }
    if (walkFrame != 1 && walkFrame != 2) return;
    stepTimer -= dt;
    if (stepTimer.raw() < 0) nextStep();
}

void ZiboScreen::nextStep() {
    // Frames 1 and 2 alternate: step1 sounds on entering frame 2, and step2 on entering frame 1.
    // The timer restarts at the full period, dropping any overshoot.
    walkFrame = walkFrame == 1 ? 2 : 1;
    playWithReverb(walkFrame == 2 ? sounds.step1 : sounds.step2);
    stepTimer = stepPeriod;
}
