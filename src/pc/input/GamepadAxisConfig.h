// One gamepad axis: its dead zone, whether it is inverted, and this step's
// reading as a value of about -1 to 1.
#pragma once

#include <cstdint>

struct GamepadAxisConfig {
    static constexpr float kRawScale = 32767.0f;

    int axis = 0;
    float deadZone = 0.0f;
    bool inverted = false;
    float value = 0.0f;

    // Readings inside the dead zone count as 0; beyond it they pass as they
    // are, not rescaled (so -32768 gives slightly less than -1).
    float update(int16_t raw);
    float getValue() const { return value; }
    void reset() { value = 0.0f; }
    void setInverted(bool on) { inverted = on; }
};
