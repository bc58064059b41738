// The game's only way to the pad: the console pad's sixteen buttons and two
// analogue sticks, answered from the named actions. The queries read the
// mapping the game publishes at preparation.
#pragma once

#include <pc/math/FixedPoint.h>

#include <EASTL/utility.h>

class ActionMapping;

class PadManager {
public:
    // The pad's buttons in its bit order.
    enum Button : int {
        Select = 0,
        L3 = 1,
        R3 = 2,
        Start = 3,
        Up = 4,
        Right = 5,
        Down = 6,
        Left = 7,
        L2 = 8,
        R2 = 9,
        L1 = 10,
        R1 = 11,
        Triangle = 12,
        Circle = 13,
        Cross = 14,
        Square = 15,
    };

    using StickComponent = psyqo::FixedPoint<12, int, 4096>;
    // x, then y; 4096 is a full deflection.
    using Stick = eastl::pair<StickComponent, StickComponent>;

    // Null until the game's preparation sets it; no query may run before.
    static ActionMapping* actionMapping;
    // While set, every query answers as for a pad nobody touches: a screen
    // that has taken the pad (the debug menu) keeps it from the game below.
    static bool muted;

    static bool isButtonDown(Button button);
    static bool isButtonHeld(Button button);
    static bool wasButtonReleased(Button button);
    // The press edge, or a key-repeat fire.
    static bool wasButtonPressed(Button button);
    static Stick getLeftStick();
    static Stick getRightStick();
};

// The name of the action behind a pad button; "???" for anything else.
const char* padButtonName(PadManager::Button button);
