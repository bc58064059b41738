// What the game is doing this frame; picks the input, update and draw of a frame.
#pragma once

#include <cstdint>

enum class GameState : int32_t {
    // Before the game's preparation; no frame runs in it.
    None = 0,
    Gameplay = 1,
    Cutscene = 2,
    LevelTransition = 3,
    Loading = 4,
    MainMenu = 5,
    PauseMenu = 6,
    // 7 is never entered; the later numbers stay as they are.
    CaptureEffect = 8,
    ZiboGame = 9,
    ZiboPrompt = 10,
    Kalimba = 11,
};

// The steps of a level transition.
enum class LevelTransitionState : int32_t {
    WaitFadeOut = 0,
    Unload = 1,
    LevelStart = 2,
    WaitFadeIn = 3,
    Finish = 4,
};
