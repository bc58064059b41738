// Starts the real game (headless, through a GameHarness) in a level at a
// spawn, the way a level switch of the game does, and waits for gameplay.
#pragma once

#include "GameHarness.h"

#include <gtest/gtest.h>

// Fails the calling test when the level does not start; check with
// ASSERT_NO_FATAL_FAILURE.
inline void startInLevel(GameHarness& harness, const char* level, const char* spawn = nullptr) {
    harness.prepare();
    Game& game = harness.game();
    for (int i = 0; i < 600 && !game.gameInitialized; ++i) harness.step();
    ASSERT_TRUE(game.gameInitialized);
    game.switchLevel(StringHash(level), spawn ? StringHash(spawn) : StringHash(), false);
    for (int i = 0; i < 900 && game.gameState != GameState::Gameplay; ++i) harness.step();
    ASSERT_EQ(game.gameState, GameState::Gameplay) << level << " did not start";
    // The fade-in ends and the player settles on the floor.
    harness.step(30);
}
