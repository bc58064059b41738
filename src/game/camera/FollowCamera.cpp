#include "FollowCamera.h"

FollowGoal followGoal(bool onChairItem, bool running, Fixed velocityX, Fixed velocityZ) {
    if (onChairItem) return {1556, 300};
    if (running && velocityX.raw() != 0 && velocityZ.raw() != 0) return {1475, 200};
    return {1147, 250};
}

void approachStep(int32_t& value, int32_t target, int32_t maxStep, int32_t minStep) {
    if (value == target) return;
    const int64_t difference = int64_t(target) - value;
    const int64_t half = difference / 2;
    int64_t move;
    if ((half < 0 ? -half : half) <= minStep)
        move = difference < 0 ? -minStep : minStep;
    else
        move = half < -maxStep ? -maxStep : (half > maxStep ? maxStep : half);
    const int64_t next = int64_t(value) + move;
    value = int32_t(difference > 0 ? (next > target ? target : next) : (next < target ? target : next));
}

int32_t roundToWhole(Fixed value) {
    const int64_t raw = value.raw();
    return int32_t(raw >= 0 ? (raw + 2048) / 4096 : (raw - 2048) / 4096);
}

int32_t easeProjectionDistance(Fixed& eased, int32_t goal, int32_t current) {
    if (roundToWhole(eased) != current) eased = Fixed::fromInt(current);
    int32_t raw = eased.raw();
    approachStep(raw, goal * 4096, 4096, 4);
    eased = Fixed::fromRaw(raw);
    return roundToWhole(eased);
}
