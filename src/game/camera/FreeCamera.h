// The free camera of photo mode (and of the developer's free look): the
// sticks and shoulder buttons fly or walk the render camera directly.
#pragma once

#include <engine/math/FixedPoint.h>

struct Camera;

// What the free camera reads of the pad in one frame: buttons held or down,
// and the two sticks in 4.12.
struct FreeCameraPad {
    bool square = false;    // held: four times the move speed, twice the turn speed
    bool circle = false;    // held: a quarter of the move speed, half the turn speed
    bool cross = false;     // held: fly along the view instead of walking
    bool triangle = false;  // held: the left stick is left alone
    bool l1 = false, r1 = false, l2 = false, r2 = false;  // down
    Fixed leftX, leftY, rightX, rightY;

    // The pad as the free camera reads it now (as ScreenPad::read does for
    // the screens: one snapshot a frame, so the movement runs without a pad).
    static FreeCameraPad read();
};

// One frame of free-camera movement; dt is the frame's step in 4.12 seconds.
// Flying uses the camera's rotation as last built.
void moveFreeCamera(Camera& camera, const FreeCameraPad& pad, Fixed dt);
