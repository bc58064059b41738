/*
 * Keeps named actions as ids and rebuilds their state from the devices on each fixed step.
 * beginFrame moves down into wasDown and clears the step's values, and handleEvent routes each SDL
 * event to the keyboard, mouse or gamepad. update lets the keyboard and gamepad press buttons and
 * add axis values through pressAction and addAxisValue, then advances hold times and key repeats.
 * An id belongs to at most one of the button and axis tables.
 */
#include "ActionMapping.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

ActionMapping::ActionMapping() { gamepad.openConnectedPads(); }

// Ids are handed out in registration order: the size is read before the insert, so the first name
// gets 0 and the second gets 1. A repeated name inserts nothing, so it keeps its id and isNew
// turns false.
size_t ActionMapping::registerName(const std::string& name, bool& isNew) {
    const auto [it, inserted] = actionIds.emplace(name, actionIds.size());
    isNew = inserted;
    return it->second;
}

size_t ActionMapping::registerButtonAction(const std::string& name) {
    bool isNew = false;
    const size_t id = registerName(name, isNew);
    // Only a new name gets a state, so a name already registered as an axis stays an axis.
    if (isNew) buttonActions.try_emplace(id);
    return id;
}

size_t ActionMapping::registerAxisAction(const std::string& name) {
    bool isNew = false;
    const size_t id = registerName(name, isNew);
    if (isNew) axisActions.try_emplace(id);
    return id;
}

size_t ActionMapping::getActionId(const std::string& name) const {
    const auto it = actionIds.find(name);
    if (it == actionIds.end()) throw std::runtime_error(fmt::format("ActionMapping: action '{}' was not registered", name));
    return it->second;
}

void ActionMapping::setKeyRepeat(const std::string& name, float startDelay, float repeatPeriod) {
    // Replaces any earlier entry for the action, which restarts its delay.
    keyRepeats[getActionId(name)] = KeyRepeat{false, startDelay, false, repeatPeriod, 0.0f};
}

void ActionMapping::beginFrame() {
    for (auto& [id, state] : buttonActions) {
        // Down is cleared here and set again only by this step's bindings, so a button counts as
        // down only while a device still presses it.
        state.wasDown = state.down;
        state.down = false;
    }
    for (auto& [id, state] : axisActions) state.value = 0.0f;
    keyboard.beginFrame();
    mouse.beginFrame();
    gamepad.beginFrame();
}

InputDevice ActionMapping::classifyEvent(uint32_t eventType) {
    switch (eventType) {
        case SDL_EVENT_KEY_DOWN:
        case SDL_EVENT_KEY_UP:
            return InputDevice::Keyboard;
        case SDL_EVENT_MOUSE_MOTION:
        case SDL_EVENT_MOUSE_BUTTON_DOWN:
        case SDL_EVENT_MOUSE_BUTTON_UP:
        case SDL_EVENT_MOUSE_WHEEL:
            return InputDevice::Mouse;
        case SDL_EVENT_GAMEPAD_STEAM_HANDLE_UPDATED:
            return InputDevice::Gamepad;
        default:
            break;
    }
    // The update-complete event sits inside the gamepad range but carries
    // nothing for the pad.
    if (eventType >= SDL_EVENT_GAMEPAD_AXIS_MOTION && eventType <= SDL_EVENT_GAMEPAD_SENSOR_UPDATE)
        return InputDevice::Gamepad;
    return InputDevice::Other;
}

void ActionMapping::handleEvent(const SDL_Event& event) {
    switch (classifyEvent(event.type)) {
        case InputDevice::Keyboard:
            keyboard.handleKeyEvent(event.key);
            break;
        case InputDevice::Mouse:
            mouse.handleButtonEvent(event, *this);
            break;
        case InputDevice::Gamepad:
            gamepad.handleEvent(event);
            break;
        case InputDevice::Other:
            break;
    }
}

void ActionMapping::update(float dt) {
    keyboard.applyBindings(*this);
    gamepad.applyBindings(*this);
    // Timers run last so they see the down flags the bindings set during this step.
    updateActionTimers(dt);
}

void ActionMapping::updateActionTimers(float dt) {
    // Held time grows while the button is down and drops to 0 on the first step it is up.
    for (auto& [id, state] : buttonActions) state.heldTime = state.down ? state.heldTime + dt : 0.0f;

    for (auto& [id, repeat] : keyRepeats) {
        // An entry set on an axis action has nothing to repeat.
        const auto action = buttonActions.find(id);
        if (action == buttonActions.end()) continue;
        if (!action->second.down) {
            repeat.started = false;
            repeat.fire = false;
            repeat.timer = 0.0f;
            continue;
        }
        // Example with startDelay 0.5, repeatPeriod 0.125 and dt 0.25: the second step reaches
        // 0.5, spends the delay and starts with 0 left. The third reaches 0.25, fires and keeps
        // 0.125. The fourth reaches 0.375, fires and keeps 0.25. At most one repeat fires per
        // step, and the remainder carries over.
        repeat.timer += dt;
        if (!repeat.started) {
            if (repeat.timer < repeat.startDelay) continue;
            repeat.timer -= repeat.startDelay;
            repeat.started = true;
        }
        if (repeat.timer > repeat.repeatPeriod) {
            repeat.fire = true;
            repeat.timer -= repeat.repeatPeriod;
        } else {
            repeat.fire = false;
        }
    }

    // Clamping comes after all contributions are summed: two keys of scale 1 and a stick at 0.6
    // add up to 2.6 and read as 1.
    for (auto& [id, state] : axisActions) state.value = std::clamp(state.value, -1.0f, 1.0f);
}

void ActionMapping::pressAction(size_t id) {
    const auto it = buttonActions.find(id);
    if (it != buttonActions.end()) it->second.down = true;
}

void ActionMapping::addAxisValue(size_t id, float value) {
    const auto it = axisActions.find(id);
    if (it != axisActions.end()) it->second.value += value;
}

const ButtonActionState* ActionMapping::buttonState(size_t id) const {
    const auto it = buttonActions.find(id);
    return it == buttonActions.end() ? nullptr : &it->second;
}

// Unlike the other queries, an id that is not a button action makes at() throw std::out_of_range
// instead of answering false.
bool ActionMapping::isActionDown(size_t id) const { return buttonActions.at(id).down; }

// True on the step the button goes down, and again on each step its key repeat fires.
bool ActionMapping::wasActionPressed(size_t id) const {
    const ButtonActionState* state = buttonState(id);
    if (!state) return false;
    if (state->down && !state->wasDown) return true;
    const auto repeat = keyRepeats.find(id);
    return repeat != keyRepeats.end() && repeat->second.fire;
}

bool ActionMapping::wasActionReleased(size_t id) const {
    const ButtonActionState* state = buttonState(id);
    return state && !state->down && state->wasDown;
}

bool ActionMapping::isActionHeld(size_t id) const {
    const ButtonActionState* state = buttonState(id);
    return state && state->down && state->wasDown;
}

float ActionMapping::getActionHeldTime(size_t id) const {
    const ButtonActionState* state = buttonState(id);
    return state ? state->heldTime : 0.0f;
}

float ActionMapping::getAxisValue(size_t id) const {
    const auto it = axisActions.find(id);
    if (it == axisActions.end()) {
        std::printf("[ERROR] Axis %d doesn't currently exist\n", int32_t(id));
        return 0.0f;
    }
    return it->second.value;
}

bool ActionMapping::hasButtonAction(size_t id) const { return id != kNoAction && buttonActions.contains(id); }

bool ActionMapping::hasAxisAction(size_t id) const { return id != kNoAction && axisActions.contains(id); }

void ActionMapping::clearActions() {
    // Also resets wasDown and heldTime, so nothing reads as just released afterwards. Key-repeat
    // entries keep their progress until the next timer update sees the button up.
    for (auto& [id, state] : buttonActions) state = ButtonActionState{};
    for (auto& [id, state] : axisActions) state.value = 0.0f;
}

void ActionMapping::reset() {
    clearActions();
    keyboard.clear();
    mouse.clear();
    gamepad.resetAxes();
}

void ActionMapping::closeGamepads() { gamepad.closeAll(); }
