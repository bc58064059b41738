/*
 * Installs the built-in bindings from constant tables. Each entry names an action that getActionId
 * looks up, so registerPadActions must run first, or an unregistered name throws. The keyboard
 * gets two sets, the arrow keys with the keypad and a letter set, and each set both presses the
 * direction buttons and drives the left stick. Another group of keys drives the right stick. The
 * gamepad then gets its buttons, both sticks and the triggers.
 */
#include "DefaultBindings.h"

#include "ActionMapping.h"

#include <SDL3/SDL_gamepad.h>
#include <SDL3/SDL_scancode.h>

#include <span>

namespace {

struct KeyBinding {
    const char* action;
    SDL_Scancode key;
};

// scale is the key's contribution to the axis action: -1 for left or up and 1 for right or down in
// these tables.
struct KeyAxisBinding {
    SDL_Scancode key;
    const char* axisAction;
    float scale;
};

struct GamepadButtonBinding {
    const char* action;
    SDL_GamepadButton button;
};

struct GamepadAxisBinding {
    SDL_GamepadAxis axis;
    const char* axisAction;
};

struct GamepadTriggerBinding {
    const char* action;
    SDL_GamepadAxis axis;
};

// The keypad set.
constexpr KeyBinding kKeypadKeys[] = {
    {"Left", SDL_SCANCODE_LEFT},   {"Right", SDL_SCANCODE_RIGHT},  {"Up", SDL_SCANCODE_UP},
    {"Down", SDL_SCANCODE_DOWN},   {"Cross", SDL_SCANCODE_KP_2},   {"Triangle", SDL_SCANCODE_KP_8},
    {"Square", SDL_SCANCODE_KP_4}, {"Circle", SDL_SCANCODE_KP_6},  {"Start", SDL_SCANCODE_RETURN},
    {"L1", SDL_SCANCODE_KP_1},     {"L2", SDL_SCANCODE_KP_7},      {"R1", SDL_SCANCODE_KP_3},
    {"R2", SDL_SCANCODE_KP_9},     {"L3", SDL_SCANCODE_K},         {"R3", SDL_SCANCODE_L},
};

// The arrow keys also press Left, Right, Up and Down through kKeypadKeys, so one key both drives
// the stick axis and presses the direction button.
constexpr KeyAxisBinding kArrowAxes[] = {
    {SDL_SCANCODE_LEFT, "LeftStickX", -1.0f},
    {SDL_SCANCODE_RIGHT, "LeftStickX", 1.0f},
    {SDL_SCANCODE_UP, "LeftStickY", -1.0f},
    {SDL_SCANCODE_DOWN, "LeftStickY", 1.0f},
};

// The letter set, beside the keypad set.
constexpr KeyBinding kLetterKeys[] = {
    {"Left", SDL_SCANCODE_A},        {"Right", SDL_SCANCODE_D},      {"Up", SDL_SCANCODE_W},
    {"Down", SDL_SCANCODE_S},        {"Cross", SDL_SCANCODE_Z},      {"Triangle", SDL_SCANCODE_X},
    {"Triangle", SDL_SCANCODE_SPACE}, {"Square", SDL_SCANCODE_LSHIFT}, {"Square", SDL_SCANCODE_RSHIFT},
    {"Circle", SDL_SCANCODE_C},      {"Start", SDL_SCANCODE_RETURN}, {"Select", SDL_SCANCODE_P},
    {"L1", SDL_SCANCODE_Q},          {"L2", SDL_SCANCODE_Y},         {"R1", SDL_SCANCODE_E},
    {"R2", SDL_SCANCODE_T},
};

// The same pairing for the letter set: A, D, W and S press the direction buttons in kLetterKeys
// and also move the left stick here.
constexpr KeyAxisBinding kLetterAxes[] = {
    {SDL_SCANCODE_A, "LeftStickX", -1.0f},
    {SDL_SCANCODE_D, "LeftStickX", 1.0f},
    {SDL_SCANCODE_W, "LeftStickY", -1.0f},
    {SDL_SCANCODE_S, "LeftStickY", 1.0f},
};

// The right stick, which turns the first-person view and the free camera,
// on the block above the arrow keys that no other default uses.
constexpr KeyAxisBinding kRightStickKeys[] = {
    {SDL_SCANCODE_DELETE, "RightStickX", -1.0f},
    {SDL_SCANCODE_PAGEDOWN, "RightStickX", 1.0f},
    {SDL_SCANCODE_HOME, "RightStickY", -1.0f},
    {SDL_SCANCODE_END, "RightStickY", 1.0f},
};

constexpr GamepadButtonBinding kGamepadButtons[] = {
    {"Up", SDL_GAMEPAD_BUTTON_DPAD_UP},
    {"Down", SDL_GAMEPAD_BUTTON_DPAD_DOWN},
    {"Left", SDL_GAMEPAD_BUTTON_DPAD_LEFT},
    {"Right", SDL_GAMEPAD_BUTTON_DPAD_RIGHT},
    {"Cross", SDL_GAMEPAD_BUTTON_SOUTH},
    {"Square", SDL_GAMEPAD_BUTTON_WEST},
    {"Circle", SDL_GAMEPAD_BUTTON_EAST},
    {"Triangle", SDL_GAMEPAD_BUTTON_NORTH},
    {"L1", SDL_GAMEPAD_BUTTON_LEFT_SHOULDER},
    {"R1", SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER},
    {"Start", SDL_GAMEPAD_BUTTON_START},
    {"Select", SDL_GAMEPAD_BUTTON_BACK},
};

// Each stick axis feeds its axis action directly, with no scale.
constexpr GamepadAxisBinding kGamepadAxes[] = {
    {SDL_GAMEPAD_AXIS_LEFTX, "LeftStickX"},
    {SDL_GAMEPAD_AXIS_LEFTY, "LeftStickY"},
    {SDL_GAMEPAD_AXIS_RIGHTX, "RightStickX"},
    {SDL_GAMEPAD_AXIS_RIGHTY, "RightStickY"},
};

// The triggers pressed past the threshold act as buttons.
constexpr GamepadTriggerBinding kGamepadTriggers[] = {
    {"L2", SDL_GAMEPAD_AXIS_LEFT_TRIGGER},
    {"R2", SDL_GAMEPAD_AXIS_RIGHT_TRIGGER},
};

void addKeys(ActionMapping& mapping, std::span<const KeyBinding> keys) {
    for (const KeyBinding& b : keys) mapping.keyboard.addActionBinding(b.key, mapping.getActionId(b.action));
}

void addKeyAxes(ActionMapping& mapping, std::span<const KeyAxisBinding> keys) {
    for (const KeyAxisBinding& b : keys)
        mapping.keyboard.addAxisButtonBinding(b.key, mapping.getActionId(b.axisAction), b.scale);
}

}  // namespace

void registerPadActions(ActionMapping& mapping) {
    // Buttons are registered first, then axes. A name in both lists would stay a button action,
    // because registration keeps a name's first kind.
    for (const char* name : kPadButtonActions) mapping.registerButtonAction(name);
    for (const char* name : kPadAxisActions) mapping.registerAxisAction(name);
}

void setDefaultBindings(ActionMapping& mapping) {
    addKeys(mapping, kKeypadKeys);
    addKeyAxes(mapping, kArrowAxes);
    addKeys(mapping, kLetterKeys);
    addKeyAxes(mapping, kLetterAxes);
    addKeyAxes(mapping, kRightStickKeys);

    GamepadInput& gamepad = mapping.gamepad;
    // L2 and R2 come from the triggers below, and L3 and R3 have no gamepad default.
    for (const GamepadButtonBinding& b : kGamepadButtons) gamepad.addActionBinding(b.button, mapping.getActionId(b.action));
    for (const GamepadAxisBinding& b : kGamepadAxes) gamepad.addAxisBinding(b.axis, mapping.getActionId(b.axisAction));
    // true picks the trigger's positive direction, so pressing it past the threshold presses the
    // button.
    for (const GamepadTriggerBinding& b : kGamepadTriggers)
        gamepad.addAxisAsButtonBinding({b.axis, true}, mapping.getActionId(b.action));
}
