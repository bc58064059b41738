/*
 * Answers the game's pad queries by turning a button into its action name, looking up that
 * action's id and asking the shared ActionMapping; sticks read two axis actions and convert them
 * to fixed point. While muted, the button queries answer false and the sticks zero.
 */
#include "PadManager.h"

#include "ActionMapping.h"

#include <algorithm>
#include <cmath>
#include <string>

ActionMapping* PadManager::actionMapping = nullptr;
bool PadManager::muted = false;

namespace {

// Indexed by the Button enum's value, so this order must follow the enum; the names are the same
// ones kPadButtonActions registers.
constexpr const char* kButtonNames[] = {"Select", "L3", "R3",  "Start", "Up",       "Right",  "Down",  "Left",
                                        "L2",     "R2", "L1",  "R1",    "Triangle", "Circle", "Cross", "Square"};
constexpr int kButtonCount = int(sizeof kButtonNames / sizeof kButtonNames[0]);

size_t actionOf(PadManager::Button button) {
    // The id is looked up by name on every query.
    return PadManager::actionMapping->getActionId(std::string(padButtonName(button)));
}

PadManager::StickComponent stickComponent(const char* axisAction) {
    if (PadManager::muted) return {};
    const float value = PadManager::actionMapping->getAxisValue(PadManager::actionMapping->getActionId(axisAction));
    // A value that is not a number, or out of the stick's range, would make
    // the conversion undefined; a deflection is at most full.
    if (!std::isfinite(value)) return {};
    // Clamped to -1..1, scaled by 4096 and truncated toward zero: 0.5 gives 2048 and -1.7 gives
    // -4096.
    return PadManager::StickComponent::fromRaw(int(std::clamp(double(value), -1.0, 1.0) * 4096.0));
}

PadManager::Stick stick(const char* xAction, const char* yAction) {
    const PadManager::StickComponent x = stickComponent(xAction);
    return {x, stickComponent(yAction)};
}

}  // namespace

const char* padButtonName(PadManager::Button button) {
    const int index = int(button);
    return index >= 0 && index < kButtonCount ? kButtonNames[index] : "???";
}

// muted is tested first, so the mapping is never consulted while muted.
bool PadManager::isButtonDown(Button button) { return !muted && actionMapping->isActionDown(actionOf(button)); }

bool PadManager::isButtonHeld(Button button) { return !muted && actionMapping->isActionHeld(actionOf(button)); }

bool PadManager::wasButtonReleased(Button button) {
    return !muted && actionMapping->wasActionReleased(actionOf(button));
}

bool PadManager::wasButtonPressed(Button button) { return !muted && actionMapping->wasActionPressed(actionOf(button)); }

PadManager::Stick PadManager::getLeftStick() { return stick("LeftStickX", "LeftStickY"); }

PadManager::Stick PadManager::getRightStick() { return stick("RightStickX", "RightStickY"); }
