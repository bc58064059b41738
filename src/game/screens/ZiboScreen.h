// The mini-game played on the in-game console: a small game of its own drawn
// inside the TV picture. A hero walks and jumps on a ground strip to catch a
// falling item before it lands, a second item bounces across now and then for
// extra points, and both in one jump give a bonus. Title screen with the high
// score and a hidden button sequence, a ready count, play, dying and game
// over. Its rules are in game/minigame; Select leaves through the house's end
// cutscene.
#pragma once

#include <engine/math/FixedPoint.h>
#include <engine/vram/TextureInfo.h>

#include <array>
#include <cstdint>

class Game;
struct Sky;
struct ZiboInput;

// The mini-game's sounds, named by their file stems ("sounds/zibo_*.vag");
// queued by the house script, 0 = not loaded.
struct ZiboSounds {
    int32_t title = 0;
    int32_t game_over = 0;
    int32_t gameplay = 0;
    int32_t death = 0;
    int32_t step1 = 0;
    int32_t step2 = 0;
    int32_t get = 0;
    int32_t jump = 0;
    int32_t bonus = 0;
    int32_t button = 0;
};

enum ZiboState : int32_t {
    ZiboTitle = 0,
    ZiboReady = 1,
    ZiboPlaying = 2,
    ZiboDying = 3,
    ZiboGameOver = 4,
};

// Positions and speeds are 4.12 screen pixels and pixels per second; counters
// said to be in frames count update calls.
struct ZiboScreen {
    int32_t state = ZiboTitle;
    // 0..99999.
    int32_t score = 0;
    // The best score of the run; never saved.
    int32_t highScore = 0;

    // The hero's top-left corner.
    Fixed heroX = Fixed::fromInt(155);
    Fixed heroY = Fixed::fromInt(145);
    bool facingRight = false;
    // 0 standing, 1 and 2 walking, 3 jumping.
    int32_t walkFrame = 1;
    Fixed stepPeriod = Fixed::fromRaw(819);
    Fixed stepTimer = Fixed::fromRaw(410);
    Fixed walkSpeed = Fixed::fromInt(60);
    Fixed velocityX;
    Fixed velocityY;
    // 0 standing, 1 walking, 2 jumping.
    int32_t moveState = 0;
    bool onGround = true;

    // "zibo.tim", loaded by the house script.
    TextureInfo texture;

    Fixed fallingX = Fixed::fromInt(158);
    Fixed fallingY = Fixed::fromInt(109);
    Fixed bouncingX = Fixed::fromInt(158);
    Fixed bouncingY = Fixed::fromInt(149);
    Fixed bouncingVelocityY;

    // The points shown where an item was caught, in whole pixels.
    int32_t fallingPopupX = 0;
    int32_t fallingPopupY = 0;
    Fixed fallingPopupTimer;
    Fixed popupDuration = Fixed::fromInt(1);
    int32_t bouncingPopupX = 0;
    int32_t bouncingPopupY = 0;
    Fixed bouncingPopupTimer;
    // Caught during the current jump.
    bool fallingCaught = false;
    bool bouncingCaught = false;
    // The bonus text shows while above 0.
    Fixed bonusTimer;
    Fixed fallingRespawnTimer;
    Fixed fallingRespawnDelay = Fixed::fromInt(1);
    Fixed bouncingRespawnTimer;

    // The red flash of the death sequence.
    bool deathFlash = true;
    int32_t deathBlinkTimer = 0;
    int32_t deathBlinkCount = 0;
    int32_t deathDelay = 100;
    int32_t gameOverTimer = 0;
    int32_t gameOverDuration = 450;
    int32_t playFrames = 0;
    int32_t readyFrames = 0;

    // Entered on the title screen; lives until a game-over screen runs out.
    bool hiddenMode = false;
    // Pad button codes; written again by every reset.
    int32_t hiddenSequence[8] = {};
    // How many buttons of the sequence have been entered.
    int32_t hiddenIndex = 0;

    ZiboSounds sounds;
    // The voices of the three music sounds, -1 when none.
    int32_t titleVoice = -1;
    int32_t gameOverVoice = -1;
    int32_t gameplayVoice = -1;
    // The three music voices' slots, for what is done to all of them.
    std::array<int32_t*, 3> musicVoices() { return {&titleVoice, &gameOverVoice, &gameplayVoice}; }

    // Update calls since the mini-game started.
    int32_t frameCounter = 0;
    // Set once frameCounter passes 200: the logo below the picture.
    bool logoShown = false;

    // A new game from the title screen: the ready phase, the title music
    // stopped, the hero and both items at their start, no score and no
    // catches. The ready count, the walk step timer, the popups, the bonus
    // and the death sequence are left as the last game left them.
    void reset();
    // What the start cutscene does as the console hands over: the same new
    // game, but on the title screen with the title music playing on.
    void prepareForVisit();

    // Stops whichever of the three music voices plays: the mini-game is left
    // for good, by its end cutscene or by a move that cuts it off.
    void stopMusic();

    // One frame of state ZiboGame: reads the pad, advances the game, and on
    // Select hands control back through the end cutscene.
    void update(Game& game, Fixed dt);
    // The game's frame from an input snapshot; no pad, no Game.
    void advance(const ZiboInput& input, Fixed dt);
    void draw(Game& game);
    // The picture inside the TV, under the room's tints; after the first
    // frames the arena starts over, without the room's 3D frame.
    void drawPicture(const Sky& sky);

private:
    void newGame();
    void playClicks(const ZiboInput& input);
    void updateTitle(const ZiboInput& input);
    void updateReady();
    void play(const ZiboInput& input, Fixed dt);
    void walk(int32_t direction, Fixed dt);
    void nextStep();
    void updateDying();
    void updateGameOver();
};
