// Turns keyboard, mouse and gamepad input into the named actions of the
// console pad. Names are registered once; everything after works on ids.
//
// One fixed step is: beginFrame, handleEvent for every polled event, update,
// then queries. Button actions are rebuilt from the devices every step; only
// wasDown, heldTime and the key-repeat entries carry over.
#pragma once

#include "GamepadInput.h"
#include "KeyboardInput.h"
#include "MouseInput.h"

#include <SDL3/SDL_events.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

// The id that stands for no action.
inline constexpr size_t kNoAction = size_t(-1);

struct ButtonActionState {
    float heldTime = 0.0f;  // seconds down without a break; 0 while up
    bool down = false;
    bool wasDown = false;
};

struct AxisActionState {
    float value = 0.0f;  // sum of this step's contributions, clamped at the end of the step
};

struct KeyRepeat {
    bool fire = false;  // a repeat fired in the current step
    float startDelay = 0.0f;
    bool started = false;
    float repeatPeriod = 0.0f;
    float timer = 0.0f;
};

enum class InputDevice : uint8_t { Keyboard = 0, Mouse = 1, Gamepad = 2, Other = 3 };

class ActionMapping {
public:
    ActionMapping();
    ActionMapping(const ActionMapping&) = delete;
    ActionMapping& operator=(const ActionMapping&) = delete;

    // Both return the name's id; a name registered before keeps its id and kind.
    size_t registerButtonAction(const std::string& name);
    size_t registerAxisAction(const std::string& name);
    size_t getActionId(const std::string& name) const;
    void setKeyRepeat(const std::string& name, float startDelay, float repeatPeriod);

    void beginFrame();
    void handleEvent(const SDL_Event& event);
    void update(float dt);
    void updateActionTimers(float dt);

    void pressAction(size_t id);
    void addAxisValue(size_t id, float value);

    bool isActionDown(size_t id) const;
    bool wasActionPressed(size_t id) const;
    bool wasActionReleased(size_t id) const;
    bool isActionHeld(size_t id) const;
    float getActionHeldTime(size_t id) const;
    float getAxisValue(size_t id) const;
    bool hasButtonAction(size_t id) const;
    bool hasAxisAction(size_t id) const;

    void clearActions();
    void reset();
    void closeGamepads();
    static InputDevice classifyEvent(uint32_t eventType);

    // Reads "keyboard" and "gamepad" sections of a bindings file. All or
    // nothing: a file that fails part-way adds no binding at all.
    void loadBindings(const std::filesystem::path& path);
    // Registers the actions and key repeats a definitions file declares.
    void loadActionDefinitions(const std::filesystem::path& path);

    std::unordered_map<size_t, ButtonActionState> buttonActions;
    std::unordered_map<size_t, AxisActionState> axisActions;
    std::unordered_map<std::string, size_t> actionIds;
    std::unordered_map<size_t, KeyRepeat> keyRepeats;
    KeyboardInput keyboard;
    MouseInput mouse;
    GamepadInput gamepad;

private:
    size_t registerName(const std::string& name, bool& isNew);
    const ButtonActionState* buttonState(size_t id) const;
};
