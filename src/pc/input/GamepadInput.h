// The SDL gamepads: up to 16 open pads in slots with one of them active,
// the 26 button states all pads share, the active pad's six axes, and the
// bindings that turn them into pad actions.
#pragma once

#include "ButtonState.h"
#include "GamepadAxisConfig.h"

#include <SDL3/SDL_events.h>
#include <SDL3/SDL_gamepad.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class ActionMapping;
class JsonValue;

class GamepadInput {
public:
    static constexpr int kPadSlots = 16;
    static constexpr int kButtonCount = SDL_GAMEPAD_BUTTON_COUNT;
    static constexpr int kAxisCount = SDL_GAMEPAD_AXIS_COUNT;
    static constexpr float kDeadZone = 0.05f;
    // An axis direction counts as a pressed button strictly beyond this.
    static constexpr float kAxisPressThreshold = 0.6f;

    struct AxisButton {
        int axis;
        bool positive;
        bool operator==(const AxisButton&) const = default;
    };
    struct AxisEntry {
        size_t axisAction;
        float scale;
        bool operator==(const AxisEntry&) const = default;
    };

    GamepadInput() = default;
    GamepadInput(const GamepadInput&) = delete;
    GamepadInput& operator=(const GamepadInput&) = delete;

    void openConnectedPads();
    void beginFrame();
    void handleEvent(const SDL_Event& event);
    void handleButtonEvent(const SDL_GamepadButtonEvent& event);
    void applyBindings(ActionMapping& mapping);

    void addActionBinding(int button, size_t action);
    void addAxisAsButtonBinding(AxisButton axisButton, size_t action);
    void addAxisBinding(int axis, size_t axisAction);
    // The first binding of a button stays.
    void addAxisButtonBinding(int button, size_t axisAction, float scale);
    // Reads the "gamepad" section of a bindings file.
    void loadBindings(const JsonValue& section, ActionMapping& mapping);
    // Appends every binding of another gamepad part's tables to this one's.
    void appendBindings(const GamepadInput& other);

    float getAxisValue(int axis) const;
    void setAxisInverted(int axis, bool inverted);
    void resetAxes();
    void pickActivePad();
    void closeAll();

    bool isButtonDown(int button) const { return button >= 0 && button < kButtonCount && buttons[button].isDown(); }

    std::array<ButtonState, kButtonCount> buttons{};
    std::unordered_map<int, GamepadAxisConfig> axes;
    std::array<SDL_Gamepad*, kPadSlots> pads{};
    int activePad = -1;
    std::unordered_map<size_t, std::vector<uint64_t>> actionButtons;
    std::unordered_map<size_t, std::vector<AxisButton>> actionAxisButtons;
    std::unordered_map<int, std::vector<size_t>> axisActions;
    std::unordered_map<int, AxisEntry> buttonAxisActions;

private:
    // SDL hands out a new, ever larger instance id for every connection, so
    // pads take the lowest free slot and each slot remembers its pad's id.
    int slotOf(SDL_JoystickID id) const;
    int freeSlot() const;
    bool openIntoSlot(SDL_JoystickID id, int slot);
    void padAdded(SDL_JoystickID id);
    void padRemoved(SDL_JoystickID id);

    std::array<SDL_JoystickID, kPadSlots> padIds{};
};
