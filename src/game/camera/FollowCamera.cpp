/*
 * Turns the follow camera's state into goals and eased values: followGoal picks distance and
 * projection, and easeProjectionDistance moves a 4.12 projection toward its goal, rounded by
 * roundToWhole.
 */
#include "FollowCamera.h"

#include <characters/movement/Approach.h>

FollowGoal followGoal(bool onChairItem, bool running, Fixed velocityX, Fixed velocityZ) {
    if (onChairItem) return {1556, 300};
    if (running && velocityX.raw() != 0 && velocityZ.raw() != 0) return {1475, 200};
    return {1147, 250};
}

int32_t roundToWhole(Fixed value) {
    const int64_t raw = value.raw();
    // Division truncates toward zero, so adding or subtracting 2048 first rounds halves away from
    // it: raw 6144 (1.5) gives 2, and -6144 gives -2.
    return int32_t(raw >= 0 ? (raw + 2048) / 4096 : (raw - 2048) / 4096);
}

int32_t easeProjectionDistance(Fixed& eased, int32_t goal, int32_t current) {
    if (roundToWhole(eased) != current) eased = Fixed::fromInt(current);
    int32_t raw = eased.raw();
    approachValue(raw, goal * 4096, 4096);
    eased = Fixed::fromRaw(raw);
    return roundToWhole(eased);
}
