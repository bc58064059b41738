/*
 * Scales a raw reading by 32767, negates it if inverted, then zeroes it inside the dead zone.
 */
#include "GamepadAxisConfig.h"

#include <cmath>

float GamepadAxisConfig::update(int16_t raw) {
    float v = float(raw) / kRawScale;
    if (inverted) v = -v;
    if (std::fabs(v) < deadZone) v = 0.0f;
    value = v;
    return value;
}
