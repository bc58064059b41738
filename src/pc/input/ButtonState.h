// Down now, and down at the start of the step: enough for every edge query.
#pragma once

struct ButtonState {
    bool down = false;
    bool wasDown = false;

    void beginFrame() { wasDown = down; }
    bool wasJustPressed() const { return down && !wasDown; }
    bool wasJustReleased() const { return !down && wasDown; }
    bool isDown() const { return down; }
    bool isHeld() const { return down && wasDown; }
    void clear() { down = wasDown = false; }
};
