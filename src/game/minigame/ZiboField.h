// The mini-game's playing field: where things start, how fast they move and
// where they stop, in the TV picture's screen pixels (4.12 where a Fixed),
// and the timing of its phases.
#pragma once

#include <engine/math/FixedPoint.h>
#include <pc/input/PadManager.h>

#include <cstdint>

namespace zibo {

// A position to whole pixels: the floor.
constexpr int32_t toPixels(Fixed v) { return v.raw() >> 12; }

// The hero.
inline constexpr Fixed kHeroStartX = Fixed::fromInt(155);
inline constexpr Fixed kGroundY = Fixed::fromInt(145);
inline constexpr Fixed kHeroMinX = Fixed::fromInt(68);
inline constexpr Fixed kHeroMaxX = Fixed::fromInt(236);
inline constexpr int32_t kJumpSpeed = -70;  // px/s
inline constexpr int32_t kHeroGravity = 200;  // px/s^2

// The falling item: shown at the top while its respawn timer runs out, then
// falling until it is caught or reaches the ground.
inline constexpr Fixed kFallingStartX = Fixed::fromInt(158);
inline constexpr Fixed kFallingStartY = Fixed::fromInt(39);
inline constexpr Fixed kFallingShownY = Fixed::fromInt(42);
inline constexpr Fixed kFallingShownAt = Fixed::fromRaw(818);
inline constexpr int32_t kFallingSpeed = 60;  // px/s
inline constexpr Fixed kFallingMissY = Fixed::fromInt(157);
// A caught item comes back at a random x from 72 to just under 240.
inline constexpr int32_t kFallingRespawnMinX = 72;
inline constexpr int32_t kFallingRespawnSpan = 168;

// The bouncing item: waits off the field at the right, then bounces across
// from the left.
inline constexpr Fixed kBouncingRestX = Fixed::fromInt(253);
inline constexpr Fixed kBouncingStartX = Fixed::fromInt(60);
inline constexpr Fixed kBouncingGroundY = Fixed::fromInt(155);
inline constexpr int32_t kBouncingSpeedX = 15;  // px/s
inline constexpr int32_t kBounceSpeed = -70;  // px/s
inline constexpr int32_t kBouncingGravity = 180;  // px/s^2

inline constexpr int32_t kScoreMax = 99999;
inline constexpr int32_t kFallingPoints = 10;
inline constexpr int32_t kBouncingPoints = 300;
inline constexpr int32_t kBonusPoints = 1000;

// Frames: play starts on the 71st frame of the ready phase; the death
// sequence blinks six times 8 frames apart, then waits.
inline constexpr int32_t kReadyFrames = 70;
inline constexpr int32_t kDeathBlinkFrames = 7;
inline constexpr int32_t kDeathBlinks = 5;
inline constexpr int32_t kDeathDelay = 100;
inline constexpr int32_t kLogoFrame = 200;

// The hidden sequence of the title screen: neither Cross nor Start, which
// start a game, nor Select, which leaves.
inline constexpr PadManager::Button kHiddenSequence[8] = {PadManager::L1,     PadManager::R1,   PadManager::Triangle,
                                                          PadManager::Square, PadManager::Down, PadManager::Up,
                                                          PadManager::Circle, PadManager::Circle};

// Draws the bouncing item's wait for its next run (one step of the game's
// random generator): 5 to 20 s, or 1 to 10 s in hidden mode.
Fixed nextBouncingWait(bool hiddenMode);
// One step of the generator: the falling item's x after a catch.
Fixed nextFallingX();

}  // namespace zibo
