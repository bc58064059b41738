// The buttons a screen reacts to, pressed this frame: read from the pad once,
// so a screen's reaction is decided from one snapshot and can be driven
// without a pad.
#pragma once

struct ScreenPad {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool cross = false;
    bool start = false;
    bool triangle = false;

    // The press edges (and key-repeat fires) of this frame.
    static ScreenPad read();
};
